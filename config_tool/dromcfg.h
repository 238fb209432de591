#pragma once
// dromcfg's loop of screens around the main menu.

#include "config_tool/tool.h"

namespace dromlex {

// Runs screens from the main menu on until F4 ends the program; returns the
// exit status (0). Throws what a screen cannot handle itself: DosError, and
// std::runtime_error when the keyboard input ends (EndedBySignal when a
// signal asks the program to end); the screen that was open has left its
// files as on a key that ends it.
int run_dromcfg(Tool& tool);

}  // namespace dromlex
