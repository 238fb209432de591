#pragma once
// DIR [path][pattern]: the listing of dir_listing.h for the matching files
// and directories. A pattern with a wildcard but no extension ("*", "FOO*")
// takes ".*" as DOS did; a plain name lists only that name. When nothing
// matches the header is printed and "File not found" goes to the console.

#include <string>
#include <vector>

#include "dos/shell/command_context.h"

namespace dromlex {

void run_dir(CommandContext& context, const std::vector<std::string>& args);

}  // namespace dromlex
