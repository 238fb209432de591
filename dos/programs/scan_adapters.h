#pragma once
// The virus-scanner adapters: TBSCAN and F-PROT on ClamAV's clamscan.
//
//   TBSCAN dir [switches such as nb nm ba]
//   F-PROT dir [/ANALYSE /NOBOOT /NOMEM /OLD /SILENT]
//
// The first argument that is no "/" or "-" switch is the DOS directory (or
// file) to scan, else the current directory; the rest is accepted and
// ignored. clamscan scans it recursively with the ClamAV database files of
// the scanner's own directory (AdapterCall::program_host_dir) when it holds
// any, else with ClamAV's default database. Errorlevels: TBSCAN 0 clean,
// 4 virus, 2 error; F-PROT 0 clean, 3 virus, 1 error. No database, a
// missing clamscan, a killed scan or a missing directory are errors.

#include <string>

#include "dos/programs/adapters.h"

namespace dromlex {

enum class Scanner { tbscan, fprot };

AdapterResult run_scanner(Scanner scanner, AdapterCall& call);

// True when the host directory `dir` holds a ClamAV database file (.cvd,
// .cld, .hdb, .ndb, .ldb, ... in either case).
bool holds_clamav_database(const std::string& dir);

}  // namespace dromlex
