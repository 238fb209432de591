#include "processor/files/file_presence.h"

#include <string>

#include "dos/fs/dos_name.h"
#include "processor/run/activity_log.h"
#include "processor/run/quiet_file_ops.h"
#include "processor/run/screen_layout.h"
#include "processor/run/tic_renaming.h"

namespace dromlex {

bool is_acceptable_file_name(std::string_view file_name) {
  if (file_name.empty()) return false;
  if (file_name.find_first_of(" :\\/*?<>|") != std::string_view::npos) return false;
  return is_valid_dos_name(file_name);
}

bool file_is_present(Run& run) {
  run.diz_found = false;
  const std::string& name = run.tic.file_name;
  return is_acceptable_file_name(name) && can_open_for_reading(run.fs, name);
}

Next handle_missing_file(Run& run) {
  const TicRecord& tic = run.tic;
  const std::string bic = renamed_tic_name(tic.tic_name, "BIC");
  clear_row(run, 16, 79);
  show_pieces(run, 17, 14, {{12, tic.file_name + " was not found in the inbound directory!"}});
  show_renaming(run, bic);
  bool renamed = rename_tic(run, "*.b*");
  run.counters.bad_tics += 1;
  log_entry(run, LogLevel::two, "  ?? " + tic.file_name + " was not found in the inbound directory!",
            {"                Renamed " + tic.tic_name + " to " + bic + "."});
  clear_row(run, 17, 79);
  clear_row(run, 18, 79);
  if (renamed) return Next::rebuild;
  log_entry(run, LogLevel::always, "  ?? Could not rename " + tic.tic_name + " to " + bic + "; it stays as it is.");
  return Next::tic;
}

}  // namespace dromlex
