#pragma once
// A command's path argument ("C:\FD\IN\*.TIC", "wrk", "AB.TIC") taken
// apart into the existing directory it names and its last component.

#include <optional>
#include <string>
#include <string_view>

#include "dos/fs/dos_file_system.h"
#include "dos/fs/dos_name.h"

namespace dromlex {

struct PathArgument {
  std::string host_dir;  // host path of the directory
  std::string dos_dir;   // its DOS form, "C:\FD\IN"
  std::string name;      // last component, blanks before the dot dropped; may be empty
};

// The directory part of `arg` and its last component. nullopt when that
// directory does not exist. Throws DosError(kInvalidDrive) for a drive that
// is not mapped.
std::optional<PathArgument> resolve_path_argument(const DosFileSystem& fs, std::string_view arg);

// As resolve_path_argument, for commands that take a pattern (DIR, DEL): an
// empty argument, or one that names an existing directory, stands for every
// file in that directory ("*.*").
std::optional<PathArgument> resolve_pattern_argument(const DosFileSystem& fs, std::string_view arg);

}  // namespace dromlex
