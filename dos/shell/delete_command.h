#pragma once
// DEL/ERASE name-or-pattern: removes the matching files, in the directory
// the argument names and nowhere else (a directory that does not exist is
// "Path not found", never the current one). A pattern whose 11 positions are
// all "?" ("*.*", or a bare directory name) first asks "All files in
// directory will be deleted!" / "Are you sure (Y/N)?" and reads the answer
// from the command's input: leading blanks skipped, Y deletes, N or the end
// of the input keeps everything, anything else asks again. Nothing
// matching: "File not found".

#include <string>
#include <vector>

#include "dos/shell/command_context.h"

namespace dromlex {

void run_delete(CommandContext& context, const std::vector<std::string>& args);

}  // namespace dromlex
