#pragma once
// The TIC parsing step of the TIC loop.

#include <string>

#include "processor/core/run.h"

namespace dromlex {

// The TIC parsing step: opens `tic_name` in the current directory (the
// inbound one), reads no more than its first kTicReadLimit bytes, fills
// run.tic with what read_tic_text finds (a layout or its keywords) and, at
// log level 2, logs "  ** Processing " with the name and the reading's label. Throws
// DosError (a run-level failure) when the TIC cannot be opened or parsed;
// the TIC is never changed here.
void read_tic(Run& run, const std::string& tic_name);

}  // namespace dromlex
