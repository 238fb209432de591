/*
 * Judges what the sysop types on each line of the settings form and, before a save, whether the
 * form is complete. accept_entry tests an entry, stores it in the caller's Settings, redraws the
 * row and lets apply_dependents empty, blank or mark the lines that hang on a switch.
 * first_incomplete_line walks a table of requirements, and report_incomplete shows the message
 * that the same table holds for a line. Form line n stands on screen row n, so line numbers serve
 * as rows too.
 */
#include "config_tool/field_rules.h"

#include <algorithm>
#include <array>
#include <initializer_list>

#include "config_tool/settings_form.h"

namespace dromlex {
namespace {

constexpr int kMessageRow = 22;
constexpr int kMessageColour = 12;  // light red

bool one_of(const std::string& entry, std::initializer_list<const char*> choices) {
  return std::any_of(choices.begin(), choices.end(), [&](const char* c) { return entry == c; });
}

// The entries that line `line` takes; free-text lines take any entry.
bool is_allowed(int line, const std::string& entry) {
  if (takes_any_text(line)) return true;
  switch (line) {
    case 1: return one_of(entry, {"0", "1", "2"});
    case 2: return one_of(entry, {"COPY", "DELETE"});
    case 3: return one_of(entry, {"NONE", "TBAV", "FPROT"});
    case 8: return one_of(entry, {"PKUNPAK", "PKUNZIP", "ARJ"});
    default:  // the switches
      return one_of(entry, {"Y", "N"});
  }
}

// The value area of each dependent line as the switch "N" blanks it.
struct ValueArea {
  int row;
  int column;
  int width;
};

void blank_and_mark(Screen& screen, std::initializer_list<ValueArea> areas, int first_row, int last_row) {
  // Blanks before marks, so that blanking a value area cannot wipe out part of a mark just drawn.
  for (const ValueArea& a : areas) blank_cells(screen, a.row, a.column, a.width);
  for (int row = first_row; row <= last_row; ++row) show_not_applicable(screen, row);
}

void erase_marks(Screen& screen, int first_row, int last_row) {
  for (int row = first_row; row <= last_row; ++row) erase_not_applicable(screen, row);
}

// The further effects of an accepted switch; appends the lines emptied.
void apply_dependents(Screen& screen, Settings& v, int line, std::vector<int>& changed) {
  switch (line) {
    case 3:
      if (v.virus_scanner == "NONE") {
        v.scanner_path.clear();
        changed.push_back(4);
        blank_and_mark(screen, {{4, 40, 31}}, 4, 4);
      } else {
        erase_marks(screen, 4, 4);
      }
      break;
    case 7:
      if (v.nodediff_enabled == "N") {
        for (int emptied : {8, 9, 10}) {
          setting_value(v, emptied).clear();
          changed.push_back(emptied);
        }
        blank_and_mark(screen, {{8, 63, 8}, {10, 40, 31}}, 8, 10);
      } else {
        erase_marks(screen, 8, 10);
      }
      break;
    case 14:
      if (v.ext1_enabled == "N") {
        blank_and_mark(screen,
                       {{15, 40, 31}, {19, 40, 31}, {16, 57, 13}, {20, 57, 13}, {17, 47, 24},
                        {21, 47, 24}, {18, 70, 1}},
                       15, 21);
      } else {
        erase_marks(screen, 15, 21);
      }
      break;
    case 18:
      if (v.ext2_enabled == "N") {
        blank_and_mark(screen, {{19, 40, 31}, {20, 57, 13}, {21, 47, 24}}, 19, 21);
      } else {
        erase_marks(screen, 19, 21);
      }
      break;
    default:
      break;
  }
}

// `column` is picked by hand for the length of `message`: the 28 characters of kYesOrNo at column
// 26 fill columns 26 to 53, about the middle of the row. A reworded message needs its column
// worked out again.
struct Requirement {
  int line;
  const char* message;
  int column;
};

constexpr const char* kYesOrNo = "YOU MUST SPECIFY Y OR N HERE";

// In the order the check tests them.
constexpr std::array<Requirement, 19> kRequirements{{
    {1, "YOU MUST SPECIFY 0, 1, OR 2 HERE.", 24},
    {2, "YOU MUST SPECIFY COPY OR DELETE HERE", 22},
    {3, "YOU MUST SPECIFY NONE, TBAV OR FPROT HERE.", 19},
    {4, "YOU MUST SPECIFY THE FULL DRIVE:\\PATH TO YOUR VIRUS SCANNER HERE", 17},
    {5, kYesOrNo, 26},
    {6, kYesOrNo, 26},
    {7, kYesOrNo, 26},
    {8, "YOU MUST SPECIFY PKUNPAK, PKUNZIP OR ARJ HERE.", 17},
    {9, kYesOrNo, 26},
    {10, "YOU MUST SPECIFY DRIVE:\\PATH TO WHERE YOU WANT NODEDIFF DECOMPRESSED TO.", 4},
    {11, kYesOrNo, 26},
    {12, "YOU MUST SPECIFY THE FULL DRIVE:\\PATH TO ALL YOUR DECCOMPRESSION PROGS HERE", 3},
    {13, "YOU MUST SPECIFY THE FULL DRIVE:\\PATH TO ALL YOUR INCOMING .TICs HERE.", 5},
    {14, kYesOrNo, 26},
    {15, "YOU MUST SPECIFY THE FULL DRIVE:\\PATH TO YOUR 1ST EXT. UTIL. HERE.", 7},
    {16, "YOU MUST SPECIFY THE NAME OF YOUR 1ST EXT. UTIL. HERE.", 13},
    {18, kYesOrNo, 26},
    {19, "YOU MUST SPECIFY THE FULL DRIVE:\\PATH TO YOUR 2ND EXT. UTIL. HERE.", 7},
    {20, "YOU MUST SPECIFY THE NAME OF YOUR 2ND EXT. UTIL. HERE.", 13},
}};

const Requirement& requirement_of(int line) {
  return *std::find_if(kRequirements.begin(), kRequirements.end(),
                       [&](const Requirement& r) { return r.line == line; });
}

}  // namespace

bool takes_any_text(int line) {
  switch (line) {
    case 4: case 10: case 12: case 13: case 15: case 16: case 17: case 19: case 20: case 21:
      return true;
    default:
      return false;
  }
}

void refuse_entry(Screen& screen, int line) {
  if (line != 14) screen.beep();
  if (line == 1) blank_cells(screen, 1, 70, 1);
}

std::optional<std::vector<int>> accept_entry(Screen& screen, Settings& values, int line,
                                             const std::string& entry) {
  // The second test matters for the free-text lines, where is_allowed takes everything: C:\A,B
  // passes the first and fails the second. Nothing has been stored yet, so a refusal leaves
  // `values` untouched.
  if (!is_allowed(line, entry) || !reads_back_as_one_item(entry)) {
    refuse_entry(screen, line);
    return std::nullopt;
  }
  setting_value(values, line) = entry;
  const EntryArea& area = entry_area(line);
  if (area.blanks > 0) blank_cells(screen, line, area.column, area.blanks);
  show_line_value(screen, line, entry);
  std::vector<int> changed{line};
  apply_dependents(screen, values, line, changed);
  return changed;
}

std::optional<int> first_incomplete_line(const Settings& values) {
  for (const Requirement& r : kRequirements) {
    // A line is tested exactly when it would be written to the file.
    if (!setting_lines()[r.line - 1].present(values)) continue;
    // Only emptiness counts here. A value that is not among the line's answers, but did not come
    // through accept_entry, still passes.
    if (setting_value(values, r.line).empty()) return r.line;
  }
  return std::nullopt;
}

void report_incomplete(Screen& screen, int line) {
  for (int l = 1; l <= kSettingCount; ++l) show_label(screen, l, false);
  screen.beep();
  screen.set_colour(kMessageColour, 0);
  screen.locate(kMessageRow, 1);
  // Clears the full width because messages differ in length and column: a Y or N message would
  // leave both ends of a longer one standing. Printing moves the cursor, hence the second locate
  // below.
  screen.print(std::string(Screen::kCols, ' '));
  screen.beep();
  const Requirement& r = requirement_of(line);
  screen.locate(kMessageRow, r.column);
  screen.print(r.message);
}

}  // namespace dromlex
