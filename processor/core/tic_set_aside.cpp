/*
 * Shows the new name, renames the TIC, counts it, logs the outcome and clears the two screen rows,
 * in that order.
 */
#include "processor/core/tic_set_aside.h"

#include "processor/core/screen_layout.h"
#include "processor/core/tic_renaming.h"

namespace dromlex {

bool set_aside_tic(Run& run, std::string_view pattern, std::string_view extension, LogLevel level,
                   const std::string& entry) {
  const std::string& tic_name = run.tic.tic_name;
  const std::string new_name = renamed_tic_name(tic_name, extension);
  show_renaming(run, new_name);
  const bool renamed = rename_tic(run, pattern);
  // Counted whether or not REN succeeds; only the log entry and the returned value depend on the
  // rename.
  run.counters.bad_tics += 1;
  if (renamed) {
    log_entry(run, level, entry, {"               Renamed " + tic_name + " to " + new_name + "."});
  } else {
    log_entry(run, LogLevel::always, entry + " " + refused_rename_text(tic_name, new_name));
  }
  clear_row(run, 17, 79);
  clear_row(run, 18, 79);
  return renamed;
}

}  // namespace dromlex
