#pragma once
// REN/RENAME source target: renames every file that the source (a name or
// pattern, with a path) matches, each to rename_by_pattern(name, target),
// in the source's directory. The target is a name or pattern without a
// path. A new name that exists already stops the command with "Duplicate
// file name or file not found" (files renamed before stay renamed); the
// same message answers a source that matches nothing. An existing file is
// never replaced.

#include <string>
#include <vector>

#include "dos/shell/command_context.h"

namespace dromlex {

void run_rename(CommandContext& context, const std::vector<std::string>& args);

}  // namespace dromlex
