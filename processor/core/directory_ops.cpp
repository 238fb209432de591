/*
 * Finds the current directory by capturing the output of "cd", and changes to another, switching
 * drives first when needed.
 */
#include "processor/core/directory_ops.h"

#include "common/dos_error.h"
#include "processor/core/capture_file.h"

namespace dromlex {

std::string capture_current_directory(Run& run, std::string_view capture_name) {
  std::string directory;
  run_and_read_capture(run, "cd", capture_name,
                       [&](TextReader& capture) { directory = capture.read_item(); });
  return directory;
}

void enter_directory(Run& run, std::string_view path, std::string_view current) {
  if (path.empty()) throw DosError(kPathNotFound);
  // With current "C:\BBS", the path "D:\FILES" runs "D:" first. An unknown current directory, or a
  // letter differing only in case, also runs the drive command.
  if (current.empty() || path.front() != current.front()) {
    run.shell.run_command(std::string(1, path.front()) + ":");
  }
  run.fs.change_directory(path);
}

void enter_directory_fresh(Run& run, std::string_view path) {
  const std::string current = capture_current_directory(run, "file.cap");
  enter_directory(run, path, current);
}

}  // namespace dromlex
