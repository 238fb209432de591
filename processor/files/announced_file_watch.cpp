/*
 * Takes the state of the announced file once and compares later looks with it, so
 * remember_announced_file must come first.
 */
#include "processor/files/announced_file_watch.h"

#include <string>

namespace dromlex {

void remember_announced_file(Run& run) { run.announced_file = run.fs.status(run.tic.file_name); }

bool announced_file_unchanged(Run& run) {
  // The full path makes this independent of the current directory.
  return same_content(run.announced_file, run.fs.status(run.settings.inbound_path + "\\" + run.tic.file_name));
}

bool announced_file_settled(Run& run) {
  return announced_file_unchanged(run) && !run.fs.may_be_written(run.settings.inbound_path + "\\" + run.tic.file_name);
}

}  // namespace dromlex
