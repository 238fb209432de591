/*
 * Handles an announced file that a writer may still hold: a check by its full inbound path, a
 * refusal that logs and passes to the next TIC, and the undoing of a placement already made. Both
 * log entries end with the same text.
 */
#include "processor/files/write_guard.h"

#include <string>

#include "processor/core/activity_log.h"
#include "processor/core/directory_ops.h"
#include "processor/core/quiet_file_ops.h"
#include "processor/core/screen_layout.h"

namespace dromlex {

namespace {

std::string stays_text(const Run& run) {
  return run.tic.file_name + " and " + run.tic.tic_name + " stay in the inbound directory.";
}

}  // namespace

bool announced_file_being_written(Run& run) {
  return run.fs.may_be_written(run.settings.inbound_path + "\\" + run.tic.file_name);
}

Next keep_file_being_written(Run& run) {
  log_entry(run, LogLevel::always, "  ?? " + run.tic.file_name + " is still being written; " + stays_text(run));
  return Next::tic;
}

void take_back_placed_file(Run& run, const AreaEntry& area, bool imported) {
  const std::string& name = run.tic.file_name;
  enter_directory(run, run.start_dir, run.fs.current_directory());
  std::string what = "its copy in " + area.area_dir;
  if (imported) {
    run.screen.set_colour(7);
    const bool started = run.shell.run_command("rafile kill " + name + " " + area.ra_area_number);
    // The errorlevel counts only if the command started; one that did not start is logged as an
    // entry not removed.
    const bool killed = started && run.shell.errorlevel() == 0;
    draw_banner(run);
    what += killed ? " and its file-base entry were taken back"
                   : " was taken back, but Rafile.Exe could not remove its file-base entry";
  } else {
    what += " was taken back";
  }
  // Runs even when the file-base entry could not be removed.
  delete_quietly(run.fs, area.area_dir + "\\" + name);
  // Both totals drop together, by one file and its size.
  run.counters.files_placed -= 1;
  run.counters.bytes_placed -= run.tic.file_size;
  log_entry(run, LogLevel::always, "  ?? " + name + " changed after it was placed; " + what + "; " + stays_text(run));
}

}  // namespace dromlex
