#include "dos/terminal/terminal_renderer.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "dos/terminal/cp437.h"

namespace dromlex {

namespace {
// Screen colour order (black, blue, green, cyan, red, magenta, brown, grey)
// to the terminal's (black, red, green, yellow, blue, magenta, cyan, white).
constexpr int kTerminalColour[8] = {0, 4, 2, 6, 1, 5, 3, 7};
}  // namespace

int sgr_foreground(int colour) {
  colour &= 15;
  return (colour < 8 ? 30 : 90) + kTerminalColour[colour & 7];
}

int sgr_background(int colour) { return 40 + kTerminalColour[colour & 7]; }

TerminalRenderer::TerminalRenderer(const Screen& screen, int out_fd, int rows_needed)
    : screen_(screen), out_fd_(out_fd), rows_needed_(rows_needed) {}

void TerminalRenderer::set_size(int rows, int cols) {
  rows_ = std::max(rows, 1);
  cols_ = std::max(cols, 1);
  if (rows_ < rows_needed_ || cols_ < Screen::kCols) was_clipped_ = true;
  top_ = 0;
  scroll_to(screen_.cursor_row());
}

int TerminalRenderer::visible_rows() const { return std::min(rows_, Screen::kRows); }

bool TerminalRenderer::scroll_to(int row) {
  // Only a terminal that has the rows the program needs follows the
  // cursor; a smaller one shows the top of the screen as far as it goes.
  if (rows_ >= Screen::kRows || rows_ < rows_needed_) return false;
  int top = top_;
  if (row > top + rows_) top = row - rows_;
  if (row <= top) top = row - 1;
  if (top == top_) return false;
  top_ = top;
  return true;
}

void TerminalRenderer::cells_changed(int row, int col, int count) {
  if (!enabled_) return;
  draw_cells(row, col, count);
  flush();
}

void TerminalRenderer::screen_changed() {
  if (!enabled_) return;
  foreground_ = background_ = -1;
  scroll_to(screen_.cursor_row());
  for (int row = top_ + 1; row <= top_ + visible_rows(); ++row) {
    draw_cells(row, 1, Screen::kCols);
    if (cols_ > Screen::kCols) {  // blank what lies beside the screen
      use_terminal_default_colour();
      out_ += "\x1b[K";
    }
  }
  if (rows_ > Screen::kRows) {  // and below it
    move_to(Screen::kRows + 1, 1);
    use_terminal_default_colour();
    out_ += "\x1b[J";
  }
  cursor_moved(screen_.cursor_row(), screen_.cursor_col());
}

void TerminalRenderer::cursor_moved(int row, int col) {
  if (!enabled_) return;
  if (scroll_to(row)) {
    screen_changed();
    return;
  }
  move_to(std::clamp(row, top_ + 1, top_ + rows_), std::min(col, cols_));
  flush();
}

void TerminalRenderer::beep() {
  if (!enabled_) return;
  out_ += '\a';
  flush();
}

void TerminalRenderer::draw_cells(int row, int col, int count) {
  if (row <= top_ || row > top_ + rows_ || col > cols_) return;
  int last = std::min({col + count - 1, cols_, Screen::kCols});
  move_to(row, col);
  for (int c = col; c <= last; ++c) {
    Cell cell = screen_.cell(row, c);
    use_colour(cell);
    append_utf8(out_, cp437_to_unicode(cell.ch));
  }
}

void TerminalRenderer::move_to(int row, int col) {
  out_ += "\x1b[" + std::to_string(row - top_) + ";" + std::to_string(col) + "H";
}

void TerminalRenderer::use_colour(const Cell& cell) {
  int fg = sgr_foreground(cell.foreground);
  int bg = sgr_background(cell.background);
  if (fg == foreground_ && bg == background_) return;
  // A full reset first, so that no bold or other attribute of whatever ran
  // before us changes the colour.
  out_ += "\x1b[0;" + std::to_string(fg) + ";" + std::to_string(bg) + "m";
  foreground_ = fg;
  background_ = bg;
}

void TerminalRenderer::use_terminal_default_colour() {
  out_ += "\x1b[0m";
  foreground_ = background_ = -1;
}

void TerminalRenderer::flush() {
  const char* data = out_.data();
  std::size_t left = out_.size();
  while (left > 0) {
    ssize_t n = write(out_fd_, data, left);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;  // the terminal went away: nothing more to show
    data += n;
    left -= static_cast<std::size_t>(n);
  }
  out_.clear();
}

}  // namespace dromlex
