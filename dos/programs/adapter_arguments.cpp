/*
 * Separates switches from paths on a command line and resolves DOS paths to host paths through
 * FileSystem. A DosError from a lookup becomes nullopt, the same answer as for an entry of the
 * wrong kind.
 */
#include "dos/programs/adapter_arguments.h"

#include "common/dos_error.h"

namespace dromlex {

bool is_dos_switch(std::string_view arg) {
  if (arg.empty()) return false;
  if (arg[0] == '-') return true;
  // The search starts at 1 to pass over the leading slash; a "/" alone is no switch.
  return arg[0] == '/' && arg.size() > 1 && arg.find_first_of("/\\", 1) == std::string_view::npos;
}

std::vector<std::string> positional_arguments(const std::vector<std::string>& args) {
  std::vector<std::string> positional;
  for (const auto& arg : args) {
    if (!is_dos_switch(arg)) positional.push_back(arg);
  }
  return positional;
}

std::optional<std::string> host_directory_argument(FileSystem& fs, std::string_view dos_path) {
  // "C:\DIR\" names C:\DIR; "C:\" and "\" stay the roots they are.
  while (dos_path.size() > 1 && (dos_path.back() == '\\' || dos_path.back() == '/') &&
         dos_path[dos_path.size() - 2] != ':') {
    // Takes one separator each round, so "C:\DIR\\" also ends as C:\DIR.
    dos_path.remove_suffix(1);
  }
  try {
    if (fs.kind(dos_path) != EntryKind::directory) return std::nullopt;
    return fs.host_directory_path(dos_path);
  } catch (const DosError&) {
    return std::nullopt;
  }
}

std::optional<std::string> host_file_argument(FileSystem& fs, std::string_view dos_path) {
  try {
    if (fs.kind(dos_path) != EntryKind::file) return std::nullopt;
    return fs.path_to_read(dos_path);
  } catch (const DosError&) {
    return std::nullopt;
  }
}

}  // namespace dromlex
