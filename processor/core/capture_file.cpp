/*
 * Runs a command with its output redirected to a file, passes that file to a callback and deletes
 * it.
 */
#include "processor/core/capture_file.h"

#include "common/dos_error.h"

namespace dromlex {

void run_and_read_capture(Run& run, std::string_view command, std::string_view capture_name,
                          const std::function<void(TextReader&)>& read) {
  std::string line(command);
  line += " >";
  line += capture_name;
  run.shell.run_command(line);
  try {
    TextReader capture = TextReader::open(run.fs, capture_name);
    read(capture);
  } catch (...) {
    // The reader is already destroyed here, and a DosError from the deletion is swallowed, so the
    // first failure is the one rethrown.
    discard_capture(run, capture_name);
    throw;
  }
  run.fs.delete_file(capture_name);
}

void discard_capture(Run& run, std::string_view capture_name) {
  if (run.fs.is_file(capture_name)) {
    try {
      run.fs.delete_file(capture_name);
    } catch (const DosError&) {
      // Gone meanwhile, or refused: nothing more to tidy.
    }
  }
}

}  // namespace dromlex
