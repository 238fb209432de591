#pragma once
// The scan batch wrk1.bat: runs the virus scanner on the scratch directory
// and turns its exit code into one number written to virus.cap.

#include <string>
#include <vector>

#include "common/settings.h"

namespace dromlex {

// The scanner named by virus_scanner: "TBAV" is TBSCAN, every other value
// but "NONE" is F-PROT.
bool scans_with_tbscan(const Settings& settings);

// The lines of wrk1.bat for the configured scanner.
std::vector<std::string> scan_batch_lines(const Settings& settings);

enum class ScanOutcome { clean, virus, critical_error, self_check_failed, not_enough_memory };

// The outcome the scan result (the first item of virus.cap) stands for.
ScanOutcome scan_outcome(const Settings& settings, const std::string& scan_result);

}  // namespace dromlex
