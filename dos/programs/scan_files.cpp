/*
 * Turns one host path into a sorted list of regular files: the path's own status decides between
 * file, directory and neither, and a directory is walked recursively, with failures carried in
 * `ec` until the walk stops.
 */
#include "dos/programs/scan_files.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace dromlex {

namespace fs = std::filesystem;

bool list_files_to_scan(const std::string& target, std::vector<std::string>& files, std::string& why) {
  files.clear();
  std::error_code ec;
  fs::file_status status = fs::symlink_status(target, ec);
  if (ec) {
    why = "cannot read " + target + ": " + ec.message();
    return false;
  }
  if (fs::is_regular_file(status)) {
    files.push_back(target);
    return true;
  }
  if (!fs::is_directory(status)) {
    why = target + " is no file and no directory";
    return false;
  }
  fs::recursive_directory_iterator walk(target, fs::directory_options::none, ec);
  for (; !ec && walk != fs::recursive_directory_iterator(); walk.increment(ec)) {
    // The link's own status is asked for, so a link to a file does not count as regular.
    fs::file_status entry = walk->symlink_status(ec);
    if (ec) break;
    if (fs::is_regular_file(entry)) files.push_back(walk->path().string());
  }
  // A walk cut short still leaves the paths found so far in `files`, unsorted.
  if (ec) {
    why = "cannot read below " + target + ": " + ec.message();
    return false;
  }
  std::sort(files.begin(), files.end());
  return true;
}

}  // namespace dromlex
