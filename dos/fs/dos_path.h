#pragma once
// The lexical form of a DOS path: an optional drive letter, whether it starts
// at the root, and its components. Nothing here looks at the host.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dromlex {

struct DosPath {
  std::optional<char> drive;  // upper case; none when the path names no drive
  bool from_root = false;     // "\FD" or "C:\FD"; false for "FD" and "C:FD"
  // The components between the separators ("\" or "/"), blanks before dots
  // and trailing blanks dropped, empty components skipped, "." and ".."
  // kept, case as typed.
  std::vector<std::string> components;
};

// Splits `text` into its drive, root flag and components. A drive is a
// letter (either case) followed by ":" at the start.
DosPath parse_dos_path(std::string_view text);

// Appends `components` to the directory `base` (components below a drive
// root), dropping "." and taking ".." as the parent; ".." at the root stays
// at the root.
void append_components(std::vector<std::string>& base, std::vector<std::string> components);

}  // namespace dromlex
