#pragma once
// The processor's screen: the banner, the mode line and the status rows that
// the steps overwrite as they go. Everything is drawn into the Screen model;
// the terminal backend (when the output is a terminal) shows it.

#include <initializer_list>
#include <string_view>

#include "processor/core/run.h"

namespace dromlex {

// One piece of a status line: a text in a foreground colour (background 0).
struct Piece {
  int colour;
  std::string_view text;
};

// Clears the screen and draws rows 1, 3 and 4; leaves the cursor at the end
// of row 4 and the colour at 11.
void draw_banner(Run& run);

// Draws the mode line on row 15 by file_mode (cursor then at row 16,
// column 1) and logs the matching mode line the first time in a run.
void show_mode_line(Run& run);

// Prints `pieces` one after the other from (row, col).
void show_pieces(Run& run, int row, int col, std::initializer_list<Piece> pieces);

// Clears a row: locate at column 1, `blanks` blanks, a line end.
void clear_row(Run& run, int row, int blanks);

}  // namespace dromlex
