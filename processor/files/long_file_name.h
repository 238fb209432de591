#pragma once
// Files that a DOS board cannot hold: a TIC read by its keywords may
// announce a file by a long name (no 8.3 name given), which no DOS name
// reaches in the inbound directory and no area directory could take.

#include <optional>
#include <string_view>

#include "processor/core/run.h"

namespace dromlex {

// True when `file_name` names a file without any directory part or
// wildcard but is no valid 8.3 DOS name ("Release notes 2024.txt").
bool is_long_file_name(std::string_view file_name);

// For a keyword TIC whose file_name is long: an always entry saying that a
// DOS board cannot hold the file, which stays in the inbound directory as
// it is; the TIC is set aside as .BAD. Returns Next::tic then, nullopt for
// every other TIC (which goes on to the presence test).
std::optional<Next> set_aside_long_file_name(Run& run);

}  // namespace dromlex
