#pragma once
// The virus-scanner adapters: TBSCAN and F-PROT on ClamAV, through the
// run's scan engine (scan_engine.h: a resident clamd, libclamav with the
// database loaded once, or a clamscan per scan).
//
//   TBSCAN dir [switches such as nb nm ba]
//   F-PROT dir [/ANALYSE /NOBOOT /NOMEM /OLD /SILENT]
//
// The first argument that is no "/" or "-" switch is the DOS directory (or
// file) to scan, else the current directory; the rest is accepted and
// ignored. The directory is scanned recursively with the ClamAV database
// files of the scanner's own directory (AdapterCall::program_host_dir) when
// it holds any, else with ClamAV's default database. Errorlevels: TBSCAN 0
// clean, 4 virus, 2 error; F-PROT 0 clean, 3 virus, 1 error. A scan that
// did not happen (no database, one that cannot be read, clamd gone, no
// clamscan, the time limit, a missing directory) is an error, never clean;
// the adapter itself always starts.

#include "dos/programs/adapters.h"

namespace dromlex {

enum class Scanner { tbscan, fprot };

AdapterResult run_scanner(Scanner scanner, AdapterCall& call);

}  // namespace dromlex
