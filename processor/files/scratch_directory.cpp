#include "processor/files/scratch_directory.h"

#include "common/dos_error.h"

namespace dromlex {

std::string scratch_directory(Run& run) {
  try {
    return run.fs.absolute(run.settings.inbound_path + "\\WRK");
  } catch (const DosError&) {
    return {};
  }
}

bool in_scratch_directory(Run& run) {
  std::string scratch = scratch_directory(run);
  if (scratch.empty() || run.fs.current_directory() != scratch) return false;
  try {
    return run.fs.host_directory_path(scratch) == run.fs.host_current_directory();
  } catch (const DosError&) {
    return false;
  }
}

bool enter_scratch_directory(Run& run) {
  run.shell.run_command("cd wrk");
  return in_scratch_directory(run);
}

void remove_hidden_leftovers(Run& run, const std::string& scratch) { run.fs.remove_hidden_entries(scratch); }

}  // namespace dromlex
