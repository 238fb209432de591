#pragma once
// The files a scan of a host path covers, as clamscan -r takes them.

#include <string>
#include <vector>

namespace dromlex {

// The regular file `target` itself, or every regular file below the
// directory `target` (sorted by path), never through a symbolic link.
// False with `why` set when `target` or a directory below it cannot be
// read: a scan that skipped one would not be whole.
bool list_files_to_scan(const std::string& target, std::vector<std::string>& files, std::string& why);

}  // namespace dromlex
