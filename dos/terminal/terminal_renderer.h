#pragma once
// Shows a Screen on a terminal that understands the ANSI/VT sequences:
// cursor positioning, SGR colours 30-37/90-97 on 40-47, characters in
// UTF-8. Draws on the terminal's normal screen (no alternate screen), so
// what was shown last stays there when the program ends.

#include <string>

#include "common/screen.h"

namespace dromlex {

class TerminalRenderer : public ScreenRenderer {
 public:
  // Draws `screen` (which must outlive the renderer) to `out_fd`. Nothing
  // is written until the first notification. `rows_needed`: the rows the
  // program draws in, 25 unless it keeps the last rows free (dromcfg: 24);
  // then a terminal that has those rows but fewer than 25 shows the rows
  // around the cursor: the top ones, or, while the cursor is lower down
  // (a list scrolling up from the bottom), the ones down to it.
  TerminalRenderer(const Screen& screen, int out_fd, int rows_needed = Screen::kRows);

  // The terminal's size. A terminal narrower than 80 columns or with fewer
  // rows than are needed shows the top left part of the screen; a larger
  // one is blank beside and below it.
  void set_size(int rows, int cols);
  // Whether the screen was ever shown clipped to a terminal smaller than
  // the program needs.
  bool was_clipped() const { return was_clipped_; }
  // While an outside program has the terminal, nothing is written.
  void set_enabled(bool enabled) { enabled_ = enabled; }

  void cells_changed(int row, int col, int count) override;
  void screen_changed() override;
  void cursor_moved(int row, int col) override;
  void beep() override;

 private:
  void draw_cells(int row, int col, int count);
  // The screen rows shown: top_ + 1 to top_ + visible_rows().
  int visible_rows() const;
  // Keeps screen row `row` in view when the rows follow the cursor; true
  // when the rows shown moved (everything must be drawn again).
  bool scroll_to(int row);
  // Moves the terminal's cursor to screen row `row` (one shown), column `col`.
  void move_to(int row, int col);
  void use_colour(const Cell& cell);
  void use_terminal_default_colour();
  void flush();
  const Screen& screen_;
  int out_fd_;
  int rows_needed_;
  int top_ = 0;  // screen rows above the terminal's first row
  int rows_ = Screen::kRows;
  int cols_ = Screen::kCols;
  bool was_clipped_ = false;
  bool enabled_ = true;
  int foreground_ = -1;  // the terminal's current SGR colours; -1 unknown
  int background_ = -1;
  std::string out_;
};

// The SGR parameters for a screen colour: foreground 0-15 as 30-37 and
// 90-97, background 0-7 as 40-47 (the screen's colour numbers in the
// terminal's red-green-blue order).
int sgr_foreground(int colour);
int sgr_background(int colour);

}  // namespace dromlex
