#pragma once
// dromcfg's loop of screens around the main menu.

#include "config_tool/tool.h"

namespace dromlex {

// Runs screens from the main menu on until F4 ends the program; returns the
// exit status (0). Throws what a screen cannot handle itself: DosError, and
// std::runtime_error when the keyboard input ends.
int run_dromcfg(Tool& tool);

}  // namespace dromlex
