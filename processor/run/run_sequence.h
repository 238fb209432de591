#pragma once
// The run sequence of dromlex: start-up, the TIC loop, the external
// utilities and the completion.

#include <string>
#include <string_view>

#include "common/clock.h"
#include "common/file_system.h"

#include "processor/core/run.h"

namespace dromlex {

// How the TIC loop ended.
enum class LoopEnd {
  exhausted,            // the TIC list ran out: utilities, banner, normal completion
  halted,               // a step halted the run: early completion, row 16 blanked
  halted_keeping_screen,  // a scanner's critical error: early completion, screen kept
  failed,               // a run-level failure (DosError): early completion
  without_summary,      // an unpacker could not be started: no completion
};

// Runs dromlex with `command_tail` and returns the exit status: 0 after a
// completed run, 1 after a halted or early-ended one, 2 after a usage or
// configuration error (empty tail or an option, log or start directory unusable,
// DROMLEX.CFG missing or short, inbound directory missing, a DROMLEX.LNK
// that cannot be used). Failures outside
// every handling (for instance the summary not being written) propagate as
// DosError; main shows them.
int run_dromlex(Run& run, std::string_view command_tail);

// What is wrong with a DROMLEX.CFG that exists but gave no settings, in one
// line for standard error: how many lines were read, and that lines must
// end in CR LF (saying so plainly for a file whose lines end in LF alone,
// as a Linux editor writes them). Empty when there is no such file.
std::string settings_file_problem(FileSystem& fs);

// For a start directory that lies on no drive (`fs` holds the drives, its
// current directory is none the run could start in): when the command tail
// names the log with drive and root (C:\LOGS\RUN.LOG), appends the log
// block's first lines (date, separator, start line) so that a run from cron
// leaves a trace. Never throws.
void log_start_outside_the_drives(FileSystem& fs, std::string_view command_tail, const Clock& clock);

// From the first listing of the inbound directory (entered already) to the
// end of the TIC loop, with the external utilities when the list ran out.
// Run-level failures are caught here.
LoopEnd run_tic_loop(Run& run);

}  // namespace dromlex
