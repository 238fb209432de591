/*
 * Ends work on a TIC whose file must wait: the two entry builders only return text, and
 * keep_in_inbound logs the entry it is given and sends the loop on.
 */
#include "processor/files/kept_in_inbound.h"

#include "processor/core/activity_log.h"
#include "processor/core/quiet_file_ops.h"
#include "processor/core/screen_layout.h"

namespace dromlex {

Next keep_in_inbound(Run& run, const std::string& screen_text, const std::string& entry) {
  const TicRecord& tic = run.tic;
  // File and flag go together: place_file copies a File_Id.Diz whenever diz_found is set.
  delete_quietly(run.fs, "File_Id.Diz");
  run.diz_found = false;
  run.screen.set_colour(12);
  run.screen.locate(19, 9);
  run.screen.print(screen_text);
  log_entry(run, LogLevel::always, entry,
            {"               " + tic.file_name + " and " + tic.tic_name + " stay in the inbound directory."});
  clear_row(run, 19, 79);
  return Next::tic;
}

std::string no_scratch_directory_entry(Run& run, const std::string& obstacle) {
  // Any setting but NONE counts as a scanner.
  const bool scanner = run.settings.virus_scanner != "NONE";
  return "  ?? The scratch directory " + run.settings.inbound_path + "\\wrk could not be made or entered" + obstacle +
         "; " + run.tic.file_name + (scanner ? " was not scanned." : " was not searched for File_Id.Diz.");
}

std::string not_decompressed_entry(Run& run, const std::string& why) {
  // The period is added here, so `why` comes without one.
  return "  ?? " + run.tic.file_name + " could not be decompressed: " + why + ".";
}

}  // namespace dromlex
