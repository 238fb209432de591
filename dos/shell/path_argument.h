#pragma once
// A command's path argument ("C:\FD\IN\*.TIC", "wrk", "AB.TIC") taken
// apart into the existing directory it names and its last component.

#include <optional>
#include <string>
#include <string_view>

#include "common/file_system.h"

namespace dromlex {

struct PathArgument {
  std::string dir;   // the directory, absolute DOS form: "C:\FD\IN" or a root "C:\"
  std::string name;  // last component, upper case, blanks before the dot dropped; may be empty
  // The directory and the name as one DOS path.
  std::string path() const;
};

// The directory part of `arg` and its last component. nullopt when that
// directory does not exist. Throws DosError(kInvalidDrive) for a drive that
// is not mapped.
std::optional<PathArgument> resolve_path_argument(FileSystem& fs, std::string_view arg);

// As resolve_path_argument, for commands that take a pattern (DIR, DEL): an
// empty argument, or one that names an existing directory, stands for every
// file in that directory ("*.*").
std::optional<PathArgument> resolve_pattern_argument(FileSystem& fs, std::string_view arg);

// `arg` as a directory when it names an existing one (and holds no
// wildcard): the directory with an empty name. nullopt otherwise.
std::optional<PathArgument> resolve_directory_argument(FileSystem& fs, std::string_view arg);

}  // namespace dromlex
