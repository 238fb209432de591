#pragma once
// Reading a DOS program's command line for an adapter: which arguments are
// switches, and the host directories that the others name.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/file_system.h"

namespace dromlex {

// True for a switch: an argument that starts with "-", or with "/" and holds
// no further "/" or "\" ("/n1", "/ANALYSE"; "/srv/in/FILE.ZIP" is a path).
bool is_dos_switch(std::string_view arg);

// The arguments that are no switches, in their order.
std::vector<std::string> positional_arguments(const std::vector<std::string>& args);

// Host path of the existing directory `dos_path` (a trailing "\" or "/"
// allowed); nullopt when there is none or the drive is invalid.
std::optional<std::string> host_directory_argument(FileSystem& fs, std::string_view dos_path);

// Host path of the existing regular file `dos_path`, or nullopt.
std::optional<std::string> host_file_argument(FileSystem& fs, std::string_view dos_path);

}  // namespace dromlex
