#pragma once
// The two directory operations every processor step uses.

#include <string>
#include <string_view>

#include "processor/core/run.h"

namespace dromlex {

// Runs "cd >" + capture_name, reads the first item of the capture file in
// the current directory, closes and deletes it, and returns that item: the
// current drive and directory, for example D:\FD\IN. Throws DosError when the
// capture cannot be read.
std::string capture_current_directory(Run& run, std::string_view capture_name);

// Makes `path` the current drive and directory: when its first character
// differs from the first character of `current` (the current drive and
// directory as the caller knows it), runs that character followed by ":"
// first. Throws DosError(kPathNotFound) when the directory does not exist.
void enter_directory(Run& run, std::string_view path, std::string_view current);

// enter_directory with the current directory taken from a fresh
// capture_current_directory(run, "file.cap").
void enter_directory_fresh(Run& run, std::string_view path);

}  // namespace dromlex
