#pragma once
// The table of the built-in commands that work on files and directories
// (DIR, REN, COPY, DEL, CD, MD, RD, TYPE and their other names). The
// commands that act on the interpreter itself (ECHO, REM, EXIT, GOTO, IF)
// are the interpreter's own.

#include <string_view>

#include "dos/shell/command_context.h"

namespace dromlex {

// The command of that upper-case name, or nullptr.
FileCommand find_file_command(std::string_view name);

}  // namespace dromlex
