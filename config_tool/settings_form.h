#pragma once
// The settings form on the screen: one row per setting (row n is line n),
// its label from column 11 followed by dots through column 69, the value
// ending in column 70 in yellow, the legend below. The drawing primitives
// here are shared by the editor and the acceptance rules.

#include <string>

#include "common/screen.h"
#include "common/settings.h"

namespace dromlex {

// Where the entry of a form line begins, how many blanks are written there
// before typing (0 for one-character fields) and whether the typed text is
// upper-cased before it is judged.
struct EntryArea {
  int column;
  int blanks;
  bool upper_cased;
};
const EntryArea& entry_area(int line);

// Whether the cursor keys visit `line`: a line whose switch is exactly "N"
// (the scanner: exactly "NONE") is skipped; an empty switch counts as on.
bool line_applies(const Settings& values, int line);
// The next applicable line after `line`, wrapping to line 1.
int next_line(const Settings& values, int line);
// The previous applicable line before `line`, wrapping to the last one.
int previous_line(const Settings& values, int line);

// Clears the screen and draws every label, the values, the N/A marks and
// the legend. No label is highlighted yet.
void draw_settings_form(Screen& screen, const Settings& values);

// The label of `line` at column 11, highlighted (red on light grey) or
// plain (bright white).
void show_label(Screen& screen, int line, bool highlighted);

// The value of `line` where the form shows it: choices at their columns
// (a value that is not one of them is not shown), one-character switches
// at column 70, texts right-aligned to column 70. Nothing is blanked first.
void show_line_value(Screen& screen, int line, const std::string& value);

// `width` blanks in yellow from (row, column).
void blank_cells(Screen& screen, int row, int column, int width);
// The N/A mark at column 68 of `row`.
void show_not_applicable(Screen& screen, int row);
// Blanks the N/A mark of `row` if the row shows one.
void erase_not_applicable(Screen& screen, int row);

}  // namespace dromlex
