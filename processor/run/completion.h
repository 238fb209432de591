#pragma once
// The run's completion: COPY-mode TICs get their .TIC extension back, the
// summary block is logged, the TIC list is removed and the run returns to
// start_dir.

#include <string>
#include <vector>

#include "processor/core/run.h"

namespace dromlex {

enum class Ending {
  normal,                // after the external utilities and the banner redraw
  early,                 // halt or run-level failure: row 16 is blanked first
  early_keeping_screen,  // after a scanner's critical error: the screen stays
};

// Exit statuses of dromlex.
inline constexpr int kExitCompleted = 0;
inline constexpr int kExitEndedEarly = 1;
inline constexpr int kExitUsageOrConfiguration = 2;

// The eight lines of the summary block, the first one stamped `time`.
std::vector<std::string> summary_block(const RunCounters& counters, const std::string& time);

// Completes the run and returns the exit status: kExitCompleted after a
// normal end, kExitEndedEarly after an early one. The summary is attempted
// once; when it cannot be written the completion still tidies the inbound
// directory and returns to start_dir, then throws that DosError. Other
// failures (an inbound directory or start_dir that vanished) propagate as
// DosError.
int complete(Run& run, Ending ending);

// Deletes ticfile.dat from the inbound directory when it is there and
// returns to start_dir: the end of every completion, and the whole of the
// end of a run whose unpacker could not be started.
void remove_tic_list_and_return(Run& run);

}  // namespace dromlex
