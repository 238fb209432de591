/*
 * Draws the settings form and works out which line the cursor keys reach next. Drawing goes in
 * layers: draw_settings_form clears the screen, writes the labels with their dots, then lays
 * values or N/A marks over the dots, so that order has to stay. Nothing is stored here between
 * calls; the state is in the screen's cells and the Settings passed in. A form line doubles as its
 * screen row and counts from 1, while the tables count from 0.
 */
#include "config_tool/settings_form.h"

#include <array>
#include <string_view>

namespace dromlex {
namespace {

constexpr int kLabelColumn = 11;
constexpr int kLastDotColumn = 69;
constexpr int kValueEnd = 70;
constexpr int kSwitchColumn = 70;
constexpr int kMarkColumn = 68;
constexpr const char* kMark = "N/A";

constexpr int kValueColour = 14;   // yellow
constexpr int kLabelColour = 15;   // bright white
constexpr int kLegendColour = 3;   // cyan
constexpr int kOptionsColour = 11; // light cyan

constexpr std::array<EntryArea, kSettingCount> kEntryAreas{{
    {70, 0, false}, {65, 6, true},  {66, 5, true},  {40, 31, true}, {70, 0, true},
    {70, 0, true},  {70, 0, true},  {64, 7, true},  {70, 0, true},  {40, 31, true},
    {70, 0, true},  {43, 31, true}, {40, 31, true}, {70, 0, true},  {40, 31, true},
    {59, 13, true}, {47, 24, false}, {70, 0, true}, {40, 31, true}, {59, 13, true},
    {47, 24, false},
}};

// Prints within the row: what would pass column 80 is cut off (all of it
// when `column` lies past the row's end).
void print_at(Screen& screen, int row, int column, std::string_view text, int colour) {
  // Also keeps the length below from going negative: column 82 would give 81 - 82 = -1, which as a
  // size_t lets the whole text through.
  if (column > Screen::kCols) return;
  screen.set_colour(colour, 0);
  screen.locate(row, column);
  screen.print(text.substr(0, static_cast<std::size_t>(Screen::kCols + 1 - column)));
}

bool is_switch_line(int line) {
  switch (line) {
    case 1: case 5: case 6: case 7: case 9: case 11: case 14: case 18:
      return true;
    default:
      return false;
  }
}

// The column at which a choice line shows `value`, or 0 when it is none of
// its choices.
int choice_column(int line, const std::string& value) {
  switch (line) {
    case 2:
      return value == "COPY" ? 67 : value == "DELETE" ? 65 : 0;
    case 3:
      return value == "NONE" || value == "TBAV" ? 67 : value == "FPROT" ? 66 : 0;
    case 8:
      return value == "ARJ" ? 68 : 64;
    default:
      return 0;
  }
}

void show_right_aligned(Screen& screen, int row, const std::string& value) {
  if (value.empty()) return;
  // A value wider than the row shows its last characters from column 1.
  std::string_view shown(value);
  if (shown.size() > static_cast<std::size_t>(kValueEnd)) shown = shown.substr(shown.size() - kValueEnd);
  print_at(screen, row, kValueEnd + 1 - static_cast<int>(shown.size()), shown, kValueColour);
}

void show_labels(Screen& screen) {
  for (int line = 1; line <= kSettingCount; ++line) {
    std::string text = std::string(setting_lines()[line - 1].label) + ": ";
    // A 14-character label makes 16 with its colon and blank and fills columns 11 to 26, which
    // leaves 69 - 27 + 1 = 43 dots.
    int dots = kLastDotColumn - (kLabelColumn + static_cast<int>(text.size())) + 1;
    if (dots > 0) text.append(static_cast<std::size_t>(dots), '.');
    print_at(screen, line, kLabelColumn, text, kLabelColour);
  }
}

void show_values(Screen& screen, const Settings& v) {
  show_line_value(screen, 1, v.log_level);
  // Follows the value directly: column 71 after one character, 81 after eleven, where print_at
  // drops it.
  print_at(screen, 1, kSwitchColumn + static_cast<int>(v.log_level.size()), " :Current", kOptionsColour);
  show_line_value(screen, 2, v.file_mode);
  show_line_value(screen, 3, v.virus_scanner);
  if (v.virus_scanner == "NONE") {
    show_not_applicable(screen, 4);
  } else {
    show_line_value(screen, 4, v.scanner_path);
  }
  for (int line : {5, 6, 7}) show_line_value(screen, line, setting_value(v, line));
  // Only an exact Y or N is handled here; another value leaves the dots of rows 8 to 10 bare,
  // although line_applies lets the cursor visit them.
  if (v.nodediff_enabled == "Y") {
    for (int line : {8, 9, 10}) show_line_value(screen, line, setting_value(v, line));
  } else if (v.nodediff_enabled == "N") {
    for (int row : {8, 9, 10}) show_not_applicable(screen, row);
  }
  for (int line : {11, 12, 13, 14}) show_line_value(screen, line, setting_value(v, line));
  if (v.ext1_enabled == "N") {
    // With ext1 off the rows of ext2 are marked too, whatever its own switch says, which agrees
    // with line_applies.
    for (int row = 15; row <= 21; ++row) show_not_applicable(screen, row);
    return;
  }
  for (int line : {15, 16, 17, 18}) show_line_value(screen, line, setting_value(v, line));
  if (v.ext2_enabled == "Y") {
    for (int line : {19, 20, 21}) show_line_value(screen, line, setting_value(v, line));
  } else if (v.ext2_enabled == "N") {
    for (int row : {19, 20, 21}) show_not_applicable(screen, row);
  }
}

void show_legend(Screen& screen) {
  constexpr std::array<const char*, 5> kPieces{"Help (F1)", "Cursor Up or Down", "Enter to Edit",
                                               "Save and Quit (F2)", "Help on Help (F3)"};
  // The five pieces and four slashes take 78 columns, so they fit the row without print_at's
  // clipping.
  screen.locate(23, 1);
  for (std::size_t i = 0; i < kPieces.size(); ++i) {
    if (i > 0) {
      screen.set_colour(kValueColour, 0);
      screen.print("/");
    }
    screen.set_colour(kLegendColour, 0);
    screen.print(kPieces[i]);
  }
  int row = 11;
  for (const char* word : {"Quit", "Without", "Saving", "(F4)"}) print_at(screen, row++, 1, word, kLegendColour);
}

}  // namespace

const EntryArea& entry_area(int line) { return kEntryAreas.at(static_cast<std::size_t>(line - 1)); }

bool line_applies(const Settings& v, int line) {
  if (line == 4) return v.virus_scanner != "NONE";
  if (line >= 8 && line <= 10) return v.nodediff_enabled != "N";
  if (line >= 15 && line <= 18) return v.ext1_enabled != "N";
  if (line >= 19) return v.ext1_enabled != "N" && v.ext2_enabled != "N";
  return true;
}

int next_line(const Settings& values, int line) {
  do {
    line = line == kSettingCount ? 1 : line + 1;
  } while (!line_applies(values, line));
  return line;
}

int previous_line(const Settings& values, int line) {
  do {
    line = line == 1 ? kSettingCount : line - 1;
  } while (!line_applies(values, line));
  return line;
}

void draw_settings_form(Screen& screen, const Settings& values) {
  screen.set_colour(7, 0);
  screen.clear();
  print_at(screen, 1, 1, "Options:  ", kOptionsColour);
  show_labels(screen);
  show_values(screen, values);
  show_legend(screen);
}

void show_label(Screen& screen, int line, bool highlighted) {
  std::string text = std::string(setting_lines()[line - 1].label) + ":";
  screen.set_colour(highlighted ? 4 : kLabelColour, highlighted ? 7 : 0);
  screen.locate(line, kLabelColumn);
  screen.print(text);
}

void show_line_value(Screen& screen, int line, const std::string& value) {
  if (is_switch_line(line)) {
    print_at(screen, line, kSwitchColumn, value, kValueColour);
  } else if (line == 2 || line == 3 || line == 8) {
    if (int column = choice_column(line, value)) print_at(screen, line, column, value, kValueColour);
  } else {
    show_right_aligned(screen, line, value);
  }
}

void blank_cells(Screen& screen, int row, int column, int width) {
  print_at(screen, row, column, std::string(static_cast<std::size_t>(width), ' '), kValueColour);
}

void show_not_applicable(Screen& screen, int row) { print_at(screen, row, kMarkColumn, kMark, kValueColour); }

void erase_not_applicable(Screen& screen, int row) {
  // Looking first spares a value that already stands in columns 68 to 70.
  if (screen.text(row, kMarkColumn, 3) == kMark) blank_cells(screen, row, kMarkColumn, 3);
}

}  // namespace dromlex
