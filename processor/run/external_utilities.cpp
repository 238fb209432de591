/*
 * Runs up to two configured programs through the run's shell, each from its own directory; a
 * DosError from the first skips the second and leaves through the caller.
 */
#include "processor/run/external_utilities.h"

#include "common/dos_error.h"
#include "processor/core/activity_log.h"
#include "processor/core/directory_ops.h"

namespace dromlex {

namespace {

void run_utility(Run& run, const std::string& path, const std::string& name, const std::string& args) {
  enter_directory(run, path, capture_current_directory(run, "dir.cap"));
  log_entry(run, LogLevel::two, "  $$ Calling " + path + "\\" + name + ".");
  const bool ran = run.shell.run_command(name + " " + args);
  // Cleared before `ran` is tested, so that the failure description the caller shows afterwards is
  // not wiped.
  run.screen.clear();
  if (!ran) throw DosError(kCannotStartUtility);
}

}  // namespace

void run_external_utilities(Run& run) {
  // The TICs are done: a loaded signature database would only take memory
  // from the utilities.
  if (run.scan_engine) run.scan_engine->release();
  const Settings& s = run.settings;
  // The first switch governs both: with ext1 "N" and ext2 "Y" neither starts.
  if (s.ext1_enabled != "Y") return;
  run_utility(run, s.ext1_path, s.ext1_name, s.ext1_args);
  if (s.ext2_enabled == "Y") run_utility(run, s.ext2_path, s.ext2_name, s.ext2_args);
}

}  // namespace dromlex
