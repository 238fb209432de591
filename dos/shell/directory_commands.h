#pragma once
// The directory commands:
//   CD/CHDIR          prints the current directory of the current drive
//   CD D:             prints the current directory of drive D
//   CD path           makes path current on its drive ("Invalid directory")
//   MD/MKDIR path     creates the directory in upper case ("Unable to
//                     create directory")
//   RD/RMDIR path     removes the empty directory ("Invalid path, not
//                     directory," / "or directory not empty"); the current
//                     directory of its drive is not removed
//   D:                makes drive D current ("Invalid drive specification")

#include <string>
#include <vector>

#include "dos/shell/command_context.h"

namespace dromlex {

void run_change_directory(CommandContext& context, const std::vector<std::string>& args);
void run_make_directory(CommandContext& context, const std::vector<std::string>& args);
void run_remove_directory(CommandContext& context, const std::vector<std::string>& args);
void run_drive_change(CommandContext& context, char drive);

}  // namespace dromlex
