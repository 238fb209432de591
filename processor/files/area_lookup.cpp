#include "processor/files/area_lookup.h"

#include <time.h>

#include <string>
#include <vector>

#include "common/dos_error.h"
#include "processor/core/activity_log.h"
#include "processor/core/directory_ops.h"
#include "processor/core/screen_layout.h"
#include "processor/core/tic_renaming.h"

namespace dromlex {

namespace {

// What identifies the content of DROMLEX.CFG in the start directory (the
// entries left empty); nullopt when it cannot be looked at.
std::optional<KnownAreaList> config_file_stamp(Run& run) {
  const EntryStatus status = run.fs.status(kConfigFileName);
  if (status.kind != EntryKind::file) return std::nullopt;
  KnownAreaList stamp;
  stamp.device = status.identity.device;
  stamp.inode = status.identity.inode;
  stamp.size = status.size;
  stamp.changed_seconds = status.changed.tv_sec;
  stamp.changed_nanoseconds = status.changed.tv_nsec;
  return stamp;
}

// A file changed a moment ago may change again within the same tick of the
// host's clock, and its stamp would not tell: such a list is not kept. The
// moment is longer where the file system keeps whole seconds.
bool changed_too_recently(const KnownAreaList& stamp) {
  timespec now {};
  clock_gettime(CLOCK_REALTIME, &now);
  const std::int64_t margin_ns = stamp.changed_nanoseconds == 0 ? 2'000'000'000 : 100'000'000;
  const std::int64_t since_ns = (now.tv_sec - stamp.changed_seconds) * 1'000'000'000 +
                                (now.tv_nsec - stamp.changed_nanoseconds);
  return since_ns < margin_ns;
}

bool same_stamp(const KnownAreaList& a, const KnownAreaList& b) {
  return a.device == b.device && a.inode == b.inode && a.size == b.size &&
         a.changed_seconds == b.changed_seconds && a.changed_nanoseconds == b.changed_nanoseconds;
}

// The area list of DROMLEX.CFG in the current directory, read only when the
// file is not the one last read. A file that changes while it is read has a
// newer stamp by the next look, so it is read again then.
const std::vector<AreaEntry>& current_area_list(Run& run) {
  std::optional<KnownAreaList> stamp = config_file_stamp(run);
  if (stamp && run.area_list && same_stamp(*stamp, *run.area_list)) return run.area_list->entries;
  run.area_list.reset();
  AreaList list = find_area_list(TextReader::open(run.fs, kConfigFileName));
  std::vector<AreaEntry> entries;
  while (std::optional<AreaEntry> entry = read_area_entry(list)) entries.push_back(std::move(*entry));
  if (!stamp || changed_too_recently(*stamp)) stamp.emplace();  // an empty stamp never matches
  stamp->entries = std::move(entries);
  run.area_list = std::move(stamp);
  return run.area_list->entries;
}

}  // namespace

std::optional<AreaEntry> look_up_area(Run& run) {
  enter_directory(run, run.start_dir, run.fs.current_directory());
  for (const AreaEntry& entry : current_area_list(run)) {
    if (entry.area_tag == run.tic.area) {
      AreaEntry found = entry;
      found.area_dir = remove_trailing_backslash(std::move(found.area_dir));
      return found;
    }
  }
  return std::nullopt;
}

namespace {

void report_and_rename(Run& run) {
  const TicRecord& tic = run.tic;
  const std::string& inbound = run.settings.inbound_path;
  const std::string bad = renamed_tic_name(tic.tic_name, "BAD");
  show_pieces(run, 17, 13, {{14, tic.area}, {15, " was not found as a valid area in Dromlex.Cfg!"}});
  show_renaming(run, bad);
  enter_directory(run, inbound, run.fs.current_directory());
  const std::string unconfigured = "  ?? " + tic.area + " was not specified in Dromlex.Cfg as a valid area!";
  if (rename_tic(run, "*.bad")) {
    log_entry(run, LogLevel::two, unconfigured, {"               Renamed " + tic.tic_name + " to " + bad + "."});
  } else {
    log_entry(run, LogLevel::always, unconfigured + " " + refused_rename_text(tic.tic_name, bad));
  }
  clear_row(run, 17, 79);
  clear_row(run, 18, 79);
  run.counters.bad_tics += 1;
  enter_directory(run, inbound, run.fs.current_directory());
}

}  // namespace

Next handle_unconfigured_area(Run& run) {
  try {
    report_and_rename(run);
  } catch (const DosError&) {
    // The handling ends where it failed; the loop goes on with the next TIC.
  }
  return Next::tic;
}

}  // namespace dromlex
