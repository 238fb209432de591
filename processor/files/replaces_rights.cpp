/*
 * Gates the removal step by the sender's right: the right is looked up once for the whole TIC,
 * then each name is either handed to remove_replaced_file or logged as ignored.
 */
#include "processor/files/replaces_rights.h"

#include "processor/core/activity_log.h"
#include "processor/files/replaced_removal.h"

namespace dromlex {

namespace {

bool may_replace(const Run& run) {
  if (!run.links) return true;
  const Link* link = run.links->find(sender_of(run.tic));
  // A sender without an entry in the links file is refused just like one whose entry lacks the
  // right.
  return link && link->may_replace;
}

}  // namespace

void remove_replaced_files(Run& run, const AreaEntry& area) {
  const std::vector<std::string> names = all_replaces(run.tic);
  if (run.settings.remove_replaced != "Y") return;
  const bool allowed = may_replace(run);
  for (const std::string& name : names) {
    if (allowed) {
      remove_replaced_file(run, area, name);
    } else {
      log_entry(run, LogLevel::always,
                "  ?? Replaces " + name + " of " + run.tic.tic_name + " was ignored: Dromlex.Lnk does not let " +
                    sender_of(run.tic) + " remove files.");
    }
  }
}

}  // namespace dromlex
