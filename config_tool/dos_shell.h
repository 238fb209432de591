#pragma once
// The main menu's DOS shell: the command interpreter interactively (or the
// program that COMSPEC names) until the sysop types EXIT, then back to the
// drive and directory dromcfg started in.

#include "config_tool/tool.h"

namespace dromlex {

// When the shell cannot be started, what the interpreter said about it
// ("Bad command or file name") stays on the screen until a key is pressed.
// Returns ToolNext::menu. Throws DosError when the start directory is gone
// (dromcfg must not go on elsewhere, where it would find another
// DROMLEX.CFG).
ToolNext run_dos_shell(Tool& tool);

}  // namespace dromlex
