#include "processor/files/area_lookup.h"

#include <string>

#include "common/dos_error.h"
#include "processor/run/activity_log.h"
#include "processor/run/directory_ops.h"
#include "processor/run/screen_layout.h"
#include "processor/run/tic_renaming.h"

namespace dromlex {

std::optional<AreaEntry> look_up_area(Run& run) {
  enter_directory(run, run.start_dir, run.fs.current_directory());
  AreaList list = find_area_list(TextReader::open(run.fs, kConfigFileName));
  while (std::optional<AreaEntry> entry = read_area_entry(list)) {
    if (entry->area_tag == run.tic.area) {
      entry->area_dir = remove_trailing_backslash(std::move(entry->area_dir));
      return entry;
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
