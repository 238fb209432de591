#pragma once
// The outcome step every file passes before its area is looked up: the
// notice that files are not scanned when no scanner is set, otherwise the
// clean report for an archive.

#include <string_view>

#include "processor/run/run.h"

namespace dromlex {

// True for names whose last three characters are "ZIP", "ARJ", "SDN" or
// "LZH" (exact comparison).
bool is_scanned_archive_name(std::string_view file_name);

// virus_scanner "NONE": the notice on row 13 between bars and the always
// "  !! Processed files are -not- being scanned for viruses!" entry.
// Otherwise, for an archive name and log_level "1" or "2", the entry
// "        TBScan.Exe " (TBAV) or "        F-Prot.Exe " (any other
// scanner) + "reported no viruses found and no errors occurred.".
void show_scan_outcome(Run& run);

}  // namespace dromlex
