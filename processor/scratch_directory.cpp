/*
 * Locates WRK below the inbound directory and confirms by path and by existence on the host that
 * it is current.
 */
#include "processor/scratch_directory.h"

#include "common/dos_error.h"

namespace dromlex {

std::string scratch_directory(Run& run) {
  try {
    return run.fs.absolute(run.settings.inbound_path + "\\WRK");
  } catch (const DosError&) {
    // Empty stands for "no such path"; in_scratch_directory tests for it first.
    return {};
  }
}

bool in_scratch_directory(Run& run) {
  std::string scratch = scratch_directory(run);
  return !scratch.empty() && run.fs.current_directory() == scratch &&
         run.fs.host_directory(scratch).has_value();
}

bool enter_scratch_directory(Run& run) {
  // Success is judged by the directory reached.
  run.shell.run_command("cd wrk");
  return in_scratch_directory(run);
}

}  // namespace dromlex
