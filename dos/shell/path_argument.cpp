/*
 * Splits the absolute form of an argument at its last backslash and returns the two halves only if
 * the directory half exists. The pattern form first tries the whole argument as a directory.
 */
#include "dos/shell/path_argument.h"

#include "dos/fs/dos_name.h"

namespace dromlex {

std::string PathArgument::path() const { return dos_join(dir, name); }

std::optional<PathArgument> resolve_path_argument(FileSystem& fs, std::string_view arg) {
  std::string path = fs.absolute(arg);
  std::size_t cut = path.rfind('\\');
  // A root keeps its backslash: C:\WRK is cut at 2 into "C:\" and "WRK", C:\FD\IN at 5 into
  // "C:\FD" and "IN".
  PathArgument where{path.substr(0, cut == 2 ? 3 : cut), path.substr(cut + 1)};
  if (fs.kind(where.dir) != EntryKind::directory) return std::nullopt;
  return where;
}

std::optional<PathArgument> resolve_directory_argument(FileSystem& fs, std::string_view arg) {
  if (has_wildcards(arg) || fs.kind(arg) != EntryKind::directory) return std::nullopt;
  return PathArgument{fs.absolute(arg), ""};
}

std::optional<PathArgument> resolve_pattern_argument(FileSystem& fs, std::string_view arg) {
  if (std::optional<PathArgument> dir = resolve_directory_argument(fs, arg)) {
    dir->name = "*.*";
    return dir;
  }
  return resolve_path_argument(fs, arg);
}

}  // namespace dromlex
