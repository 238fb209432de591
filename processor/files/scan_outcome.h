#pragma once
// The outcome step every file passes before its area is looked up: the
// notice that files are not scanned when no scanner is set, otherwise the
// clean report for an archive.

#include <string_view>

#include "processor/core/run.h"

namespace dromlex {

// virus_scanner "NONE": the notice on row 13 between bars and the always
// "  !! Processed files are -not- being scanned for viruses!" entry.
// Otherwise, when the file's contents were scanned (`scanned`) and
// log_level is "1" or "2", the entry "        TBScan.Exe " (TBAV) or
// "        F-Prot.Exe " (any other scanner) + "reported no viruses found
// and no errors occurred."; a file that was not scanned (no archive, a
// kept NodeDiff) is never reported clean.
void show_scan_outcome(Run& run, bool scanned);

}  // namespace dromlex
