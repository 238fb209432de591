#include "processor/files/replaced_removal.h"

#include "common/dos_error.h"
#include "common/text_reader.h"
#include "dos/fs/dos_name.h"
#include "processor/core/activity_log.h"
#include "processor/core/capture_file.h"
#include "processor/core/directory_ops.h"
#include "processor/core/quiet_file_ops.h"
#include "processor/core/screen_layout.h"

namespace dromlex {

namespace {

constexpr const char* kKillCapture = "kill.cap";

// True when `pattern` is a valid DOS name once its wildcards stand for
// ordinary name characters.
bool is_dos_name_or_pattern(std::string_view pattern) {
  std::string name(pattern);
  for (char& c : name) {
    if (c == '*' || c == '?') c = 'X';
  }
  return is_valid_dos_name(name);
}

bool listing_holds(TextReader& listing, const std::string& text) {
  while (!listing.at_end()) {
    if (listing.read_item() == text) return true;
  }
  return false;
}

// Lists the pattern in the current (area) directory into kill.cap and
// reports whether an item equals its comparison text. kill.cap is deleted.
bool pattern_matches(Run& run, const std::string& replaces) {
  std::optional<std::string> text = pattern_comparison_text(replaces);
  bool found = false;
  run_and_read_capture(run, "dir " + replaces, kKillCapture, [&](TextReader& listing) {
    clear_row(run, 8, 79);
    found = text && listing_holds(listing, *text);
  });
  return found;
}

void kill_in_file_base(Run& run, const AreaEntry& area, const std::string& replaces) {
  log_entry(run, LogLevel::one, "  $$ Killing file " + replaces + " using Rafile.Exe.");
  enter_directory(run, run.start_dir, run.fs.current_directory());
  run.screen.set_colour(7);
  run.shell.run_command("rafile kill " + replaces + " " + area.ra_area_number);
  draw_banner(run);
}

}  // namespace

bool is_acceptable_replaces(std::string_view replaces, std::string_view file_name) {
  if (replaces.empty() || replaces == "0") return false;
  if (replaces.find_first_of(" :\\/<>|") != std::string_view::npos) return false;
  // A plain name is opened as it stands, so it carries no wildcard.
  bool valid = replaces.back() == '*' ? is_dos_name_or_pattern(replaces) : is_valid_dos_name(replaces);
  // DOS names have no case: "new.zip" or "NEW.*" would kill the file just
  // delivered as NEW.ZIP, in DELETE mode its only copy.
  return valid && !(is_valid_dos_name(file_name) && matches_dos_pattern(file_name, replaces));
}

std::optional<std::string> pattern_comparison_text(std::string_view replaces) {
  if (replaces.size() < 4 || replaces.size() > 10) return std::nullopt;
  return std::string(replaces.substr(0, replaces.size() - 2));
}

void remove_replaced_file(Run& run, const AreaEntry& area, const std::string& replaces) {
  if (run.settings.remove_replaced != "Y") return;
  if (!is_acceptable_replaces(replaces, run.tic.file_name)) return;
  try {
    enter_directory(run, area.area_dir, run.fs.current_directory());
    bool found = replaces.back() == '*' ? pattern_matches(run, replaces)
                                        : can_open_for_reading(run.fs, replaces);
    if (found) kill_in_file_base(run, area, replaces);
  } catch (const DosError&) {
    // Any failure ends the step; the TIC loop goes on with the next TIC.
  }
}

}  // namespace dromlex
