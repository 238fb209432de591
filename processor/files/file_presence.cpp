/*
 * Decides whether the file a TIC announces can be taken from the inbound directory, and deals with
 * the TIC when it cannot. The name is judged as text first and the disk is touched last. A missing
 * file is shown, its TIC renamed and counted, and the log entry and return value then depend on
 * whether the rename worked.
 */
#include "processor/files/file_presence.h"

#include <set>
#include <string>

#include "common/text_case.h"
#include "dos/fs/dos_name.h"
#include "processor/core/activity_log.h"
#include "processor/core/quiet_file_ops.h"
#include "processor/core/screen_layout.h"
#include "processor/core/tic_renaming.h"

namespace dromlex {

bool is_acceptable_file_name(std::string_view file_name) {
  if (file_name.empty()) return false;
  if (file_name.find_first_of(" :\\/*?<>|") != std::string_view::npos) return false;
  return is_valid_dos_name(file_name);
}

bool is_processor_file_name(std::string_view file_name) {
  static const std::set<std::string> kWorkFiles = {
      "TICFILE.DAT", "DICFILE.DAT", "DIR.CAP",   "FILE.CAP",  "FILESIZE.CAP", "SIZE.DAT",
      "ND.CAP",      "DEL.CAP",     "DT.CAP",    "QUIET.CAP", "KILL.CAP",     "WRK.BBS",
      "WRK1.BAT",    "VIRUS.CAP",   "FILE_ID.DIZ", "WRK"};
  static const std::set<std::string> kTicExtensions = {"TIC", "DIC", "BIC", "BAD", "VIC", "SIC"};
  const std::string name = to_upper_ascii(file_name);
  // Only the part after the last dot counts as extension, so "a.b.tic" matches while a plain "TIC"
  // does not. Work files match by whole name: "wrk" is taken, "WRK.ZIP" is free.
  const std::size_t dot = name.rfind('.');
  if (dot != std::string::npos && kTicExtensions.count(name.substr(dot + 1))) return true;
  return kWorkFiles.count(name) > 0;
}

bool file_is_present(Run& run) {
  run.diz_found = false;
  const std::string& name = run.tic.file_name;
  // The order matters: a name refused by either text test is not opened.
  return is_acceptable_file_name(name) && !is_processor_file_name(name) && can_open_for_reading(run.fs, name);
}

Next handle_missing_file(Run& run) {
  const TicRecord& tic = run.tic;
  // The rename below gets only a wildcard, so the resulting name is worked out here for the screen
  // and the log: "GONE    .TIC" gives "GONE    .BIC".
  const std::string bic = renamed_tic_name(tic.tic_name, "BIC");
  const std::string missing = "  ?? " + tic.file_name + " was not found in the inbound directory!";
  clear_row(run, 16, 79);
  show_pieces(run, 17, 14, {{12, tic.file_name + " was not found in the inbound directory!"}});
  show_renaming(run, bic);
  bool renamed = rename_tic(run, "*.b*");
  // Counted even when the rename was refused.
  run.counters.bad_tics += 1;
  if (renamed) {
    log_entry(run, LogLevel::two, missing, {"                Renamed " + tic.tic_name + " to " + bic + "."});
  } else {
    log_entry(run, LogLevel::always, missing + " " + refused_rename_text(tic.tic_name, bic));
  }
  clear_row(run, 17, 79);
  clear_row(run, 18, 79);
  return renamed ? Next::rebuild : Next::tic;
}

}  // namespace dromlex
