#include "common/line_entry.h"

namespace dromlex {

namespace {

// Screen positions as one offset from row 1, column 1, so that a line that
// wraps (and may scroll the screen) is simple to follow.
int offset_of(int row, int col) { return (row - 1) * Screen::kCols + (col - 1); }

void locate_offset(Screen& screen, int offset) {
  screen.locate(offset / Screen::kCols + 1, offset % Screen::kCols + 1);
}

bool is_typed_character(unsigned char ch) { return ch >= 32 && ch != 127; }

}  // namespace

std::string enter_line(Screen& screen, Keyboard& keyboard, std::size_t limit) {
  constexpr int kCells = Screen::kRows * Screen::kCols;
  // Placing the cursor where it is drops a wrap that printing left pending,
  // so the first character goes to the cell the cursor shows.
  screen.locate(screen.cursor_row(), screen.cursor_col());
  int start = offset_of(screen.cursor_row(), screen.cursor_col());
  std::string line;
  for (;;) {
    Key key = keyboard.wait();
    if (!key.is_character()) continue;
    if (key.ch == kEnter) return line;
    if (key.ch == kBackspace) {
      if (line.empty()) continue;
      line.pop_back();
      int offset = start + static_cast<int>(line.size());
      if (offset >= 0) {  // else it has scrolled off the top
        locate_offset(screen, offset);
        screen.print(" ");
        locate_offset(screen, offset);
      }
      continue;
    }
    if (!is_typed_character(key.ch)) continue;
    if (line.size() >= limit) {
      screen.beep();
      continue;
    }
    if (start + static_cast<int>(line.size()) >= kCells) start -= Screen::kCols;  // print scrolls
    line += static_cast<char>(key.ch);
    screen.print(std::string_view(line).substr(line.size() - 1));
  }
}

}  // namespace dromlex
