#pragma once
// Reading the links file DROMLEX.LNK at start-up.

#include "processor/core/run.h"

namespace dromlex {

// Reads start_dir\DROMLEX.LNK into run.links; a board without one gets
// nullopt. A links file that is there but cannot be read or used (a line
// that is no Link statement, a directory of that name) must not let TICs
// through unchecked: an always entry "  ?? Dromlex.Lnk line N: why.
// Execution halted." (or "Dromlex.Lnk could not be read (why)") is logged,
// the same shown on the screen, and false returned; no TIC is touched.
bool load_links_file(Run& run);

}  // namespace dromlex
