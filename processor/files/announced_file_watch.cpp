#include "processor/files/announced_file_watch.h"

#include <string>

namespace dromlex {

void remember_announced_file(Run& run) { run.announced_file = run.fs.status(run.tic.file_name); }

bool announced_file_unchanged(Run& run) {
  const std::string name = run.settings.inbound_path + "\\" + run.tic.file_name;
  const EntryStatus now = run.fs.status(name);
  const EntryStatus& then = run.announced_file;
  return same_entry(now, then, EntryKind::file) && now.size == then.size && now.modified.tv_sec == then.modified.tv_sec &&
         now.modified.tv_nsec == then.modified.tv_nsec && !run.fs.may_be_written(name);
}

}  // namespace dromlex
