#pragma once
// COPY source [target]: copies the file (or every file a pattern matches)
// into the target directory (the current one when no target is given)
// under the same name, or to the target name, a pattern there renaming as
// REN does. Prints "        1 file(s) copied" (the count right-aligned in
// 9 columns). A missing source prints "File not found - X"; a file copied
// onto itself "File cannot be copied onto itself"; both with the zero count.
// The copy keeps the source's time. It is written beside the target and
// moved into place when complete, so a failed copy leaves an existing
// target as it was and no partial file.

#include <string>
#include <vector>

#include "dos/shell/command_context.h"

namespace dromlex {

void run_copy(CommandContext& context, const std::vector<std::string>& args);

}  // namespace dromlex
