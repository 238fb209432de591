#pragma once
// The DOS_DRIVES setting: drive letters mapped to host directories.

#include <string>
#include <string_view>
#include <vector>

namespace dromlex {

struct DriveMapping {
  char letter;           // upper case
  std::string host_dir;  // as written
};

// Parses "C=/srv/bbs;D=/srv/files": entries between ";" (empty ones
// skipped), each a letter A-Z in either case, "=" and a non-empty host
// directory. Empty or blank text maps C to "/". Throws DosError naming the
// entry when one is malformed or a letter is mapped twice.
std::vector<DriveMapping> parse_dos_drives(std::string_view text);

}  // namespace dromlex
