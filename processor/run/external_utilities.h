#pragma once
// The sysop's two external utilities, started after the last TIC of a run.

#include <string>

#include "processor/core/run.h"

namespace dromlex {

inline constexpr const char* kCannotStartUtility = "Bad command or file name";

// First gives back the memory of the scan engine's loaded database. Starts
// utility 1 when ext1_enabled is "Y", then utility 2 when
// ext2_enabled is also "Y". Each runs as ext_name + " " + ext_args with its
// own directory current, "  $$ Calling " is logged at level 2, and the
// screen is cleared afterwards. Throws DosError (a run-level failure, the
// second utility not started) when a utility's directory cannot be entered
// or the interpreter could not run the command line.
void run_external_utilities(Run& run);

}  // namespace dromlex
