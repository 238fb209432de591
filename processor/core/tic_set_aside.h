#pragma once
// Setting a TIC aside for the sysop under an extension of its own, with the
// log entry that says why.

#include <string>
#include <string_view>

#include "processor/core/activity_log.h"
#include "processor/core/run.h"

namespace dromlex {

// In the current (inbound) directory: shows the "Renaming" line, runs
// "ren " + tic_name + " " + pattern (which gives `extension`), counts the
// TIC in bad_tics and logs `entry` at `level` with the continuation line
// "               Renamed TIC to NEW." (15 blanks). When REN refused, the
// entry is logged at every level with the refused-rename text appended.
// Rows 17 and 18 are cleared. True when the TIC has its new name.
bool set_aside_tic(Run& run, std::string_view pattern, std::string_view extension, LogLevel level,
                   const std::string& entry);

}  // namespace dromlex
