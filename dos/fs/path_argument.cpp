/*
 * Splits an argument at its last separator and has the file system resolve the directory part; the
 * last component need not exist. The pattern form first tries the whole argument as a directory.
 */
#include "dos/fs/path_argument.h"

#include "dos/fs/dos_name.h"

namespace dromlex {

std::optional<PathArgument> resolve_path_argument(const DosFileSystem& fs, std::string_view arg) {
  std::size_t cut = arg.find_last_of("\\/:");
  std::string_view dir = ".";
  std::string_view name = arg;
  if (cut != std::string_view::npos) {
    // Keep the separator when it is the root ("\X", "C:\X") or the drive ("C:X").
    bool root = cut == 0 || arg[cut] == ':' || arg[cut - 1] == ':';
    // "C:\FD\X" gives "C:\FD", but "C:\X" keeps "C:\", since a bare "C:" means the drive's current
    // directory.
    dir = arg.substr(0, root ? cut + 1 : cut);
    name = arg.substr(cut + 1);
  }
  std::string dos_dir = fs.absolute(dir);
  std::optional<std::string> host_dir = fs.host_directory(dir);
  if (!host_dir) return std::nullopt;
  return PathArgument{*host_dir, dos_dir, drop_blanks_before_dot(name)};
}

std::optional<PathArgument> resolve_pattern_argument(const DosFileSystem& fs, std::string_view arg) {
  if (arg.empty()) arg = ".";
  if (!has_wildcards(arg)) {
    if (std::optional<std::string> host_dir = fs.host_directory(arg)) {
      return PathArgument{*host_dir, fs.absolute(arg), "*.*"};
    }
  }
  // A wildcard, or a name that is no existing directory, ends up here.
  return resolve_path_argument(fs, arg);
}


}  // namespace dromlex
