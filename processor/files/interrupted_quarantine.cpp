#include "processor/files/interrupted_quarantine.h"

#include <string>

#include "processor/core/activity_log.h"
#include "processor/core/tic_renaming.h"
#include "processor/files/file_presence.h"
#include "processor/files/virus_scan.h"

namespace dromlex {

namespace {

bool earlier(const std::timespec& a, const std::timespec& b) {
  return a.tv_sec != b.tv_sec ? a.tv_sec < b.tv_sec : a.tv_nsec < b.tv_nsec;
}

}  // namespace

std::optional<Next> finish_interrupted_quarantine(Run& run) {
  const TicRecord& tic = run.tic;
  if (!is_acceptable_file_name(tic.file_name) || is_processor_file_name(tic.file_name)) return std::nullopt;
  const std::string set_aside = infected_name(tic.file_name);
  const EntryStatus file = run.fs.status(set_aside);
  const EntryStatus tic_file = run.fs.status(tic.tic_name);
  const std::string vic = renamed_tic_name(tic.tic_name, "VIC");
  // A .V?? from before this TIC came belongs to an older TIC of that name;
  // but where the TIC's own rename was stopped halfway (renamed by link, the
  // .VIC is a second name of it) the TIC's time is that of the link.
  const bool halfway = same_entry(tic_file, run.fs.status(vic), EntryKind::file);
  if (file.kind != EntryKind::file || tic_file.kind != EntryKind::file ||
      (!halfway && earlier(file.changed, tic_file.changed))) {
    return std::nullopt;
  }
  const std::string entry = "  ?? " + tic.file_name + " was set aside as " + set_aside + " by a run that was stopped";
  if (!rename_tic(run, "*.V*")) {
    log_entry(run, LogLevel::always, entry + "; " + refused_rename_text(tic.tic_name, vic));
    return Next::tic;
  }
  run.counters.virus_tics += 1;
  log_entry(run, LogLevel::always, entry + ".", {"                     RENAMED " + tic.tic_name + " TO " + vic + "."});
  return Next::rebuild;
}

}  // namespace dromlex
