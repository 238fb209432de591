#pragma once
// The names of host directories that a lookup without case has read, kept
// up to date through inotify, so that looking up a name that is not there
// (every new capture file, every file copied into an area) does not read a
// large directory again each time. Only local file systems whose changes
// inotify reports in full are indexed; elsewhere, or when the index cannot
// be kept (no inotify, a full event queue, the directory moved or
// replaced), the directory is simply read again.

#include <string>
#include <vector>

namespace dromlex {

// The host names in `dir` that equal `upper_name` without case (names of
// at most 12 characters; any order), as a fresh readdir would give them.
std::vector<std::string> host_names_folding_to(const std::string& dir,
                                               const std::string& upper_name);

}  // namespace dromlex
