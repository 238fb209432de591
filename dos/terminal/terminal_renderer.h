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
  // is written until the first notification.
  TerminalRenderer(const Screen& screen, int out_fd);

  // The terminal's size. A terminal smaller than 80x25 shows the top left
  // part of the screen; a larger one is blank beside and below it.
  void set_size(int rows, int cols);
  // Whether the screen was ever shown clipped to a smaller terminal.
  bool was_clipped() const { return was_clipped_; }
  // While an outside program has the terminal, nothing is written.
  void set_enabled(bool enabled) { enabled_ = enabled; }

  void cells_changed(int row, int col, int count) override;
  void screen_changed() override;
  void cursor_moved(int row, int col) override;
  void beep() override;

 private:
  void draw_cells(int row, int col, int count);
  void move_to(int row, int col);
  void use_colour(const Cell& cell);
  void use_terminal_default_colour();
  void flush();
  const Screen& screen_;
  int out_fd_;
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
