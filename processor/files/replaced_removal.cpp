#include "processor/files/replaced_removal.h"

#include <vector>

#include "common/dos_error.h"
#include "common/text_case.h"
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

// Runs the kill from start_dir; the current directory is the area directory
// on entry. A named file that is still there afterwards was not replaced:
// an always entry says so (rafile said why on the screen).
void kill_in_file_base(Run& run, const AreaEntry& area, const std::string& name) {
  log_entry(run, LogLevel::one, "  $$ Killing file " + name + " using Rafile.Exe.");
  const std::string file = has_wildcards(name) ? std::string() : run.fs.absolute(name);
  enter_directory(run, run.start_dir, run.fs.current_directory());
  run.screen.set_colour(7);
  run.shell.run_command("rafile kill " + name + " " + area.ra_area_number);
  draw_banner(run);
  if (!file.empty() && run.fs.is_file(file)) {
    log_entry(run, LogLevel::always,
              "  ?? " + name + " could not be removed from " + area.area_dir + " (Rafile.Exe ended with errorlevel " +
                  std::to_string(run.shell.errorlevel()) + "); it stays.");
  }
}

// The files of the current (area) directory that `pattern` matches, but
// for `file_name` (which they replace).
std::vector<std::string> older_files(Run& run, const std::string& pattern, const std::string& file_name) {
  std::vector<std::string> names;
  for (const ListedEntry& entry : run.fs.list(pattern)) {
    if (!entry.is_directory && to_upper_ascii(entry.name) != to_upper_ascii(file_name)) names.push_back(entry.name);
  }
  return names;
}

// A pattern: as a whole where the listing holds its comparison text and it
// spares the file just placed; else each older file it matches.
void remove_by_pattern(Run& run, const AreaEntry& area, const std::string& pattern) {
  if (is_acceptable_replaces(pattern, run.tic.file_name) && pattern_matches(run, pattern)) {
    kill_in_file_base(run, area, pattern);
    return;
  }
  if (!is_specific_pattern(pattern)) return;
  for (const std::string& name : older_files(run, pattern, run.tic.file_name)) kill_in_file_base(run, area, name);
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

bool is_specific_pattern(std::string_view replaces) {
  const std::string_view name = replaces.substr(0, replaces.find('.'));
  const std::size_t wildcard = name.find_first_of("*?");
  return wildcard == std::string_view::npos || wildcard >= 3;
}

void remove_replaced_file(Run& run, const AreaEntry& area, const std::string& replaces) {
  if (run.settings.remove_replaced != "Y") return;
  const bool pattern = !replaces.empty() && replaces.back() == '*';
  // A pattern that matches the file just placed still names older ones.
  if (!is_acceptable_replaces(replaces, pattern ? "" : run.tic.file_name)) return;
  try {
    enter_directory(run, area.area_dir, run.fs.current_directory());
    if (pattern) {
      remove_by_pattern(run, area, replaces);
    } else if (can_open_for_reading(run.fs, replaces)) {
      kill_in_file_base(run, area, replaces);
    }
  } catch (const DosError&) {
    // Any failure ends the step; the TIC loop goes on with the next TIC.
  }
}

}  // namespace dromlex
