#pragma once
// The 80x25 colour text screen: cells of a code page 437 character and a
// colour, the cursor, the current colour and scrolling. Rows and columns are
// counted from 1. The programs draw only through it; a renderer (the
// terminal backend in dos/) may watch it and show every change.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace dromlex {

struct Cell {
  unsigned char ch = ' ';
  std::uint8_t foreground = 7;  // 0-15
  std::uint8_t background = 0;  // 0-7
  bool operator==(const Cell&) const = default;
};

// Watches a Screen; called after each change (the terminal backend).
class ScreenRenderer {
 public:
  virtual ~ScreenRenderer() = default;
  // Cells (row, col) .. (row, col + count - 1) changed.
  virtual void cells_changed(int row, int col, int count) = 0;
  // The whole screen changed (clear, scroll).
  virtual void screen_changed() = 0;
  virtual void cursor_moved(int row, int col) = 0;
  virtual void beep() = 0;
};

class Screen {
 public:
  static constexpr int kRows = 25;
  static constexpr int kCols = 80;

  Screen();

  // Every cell becomes a blank in the current background (foreground the
  // current one), the cursor goes to row 1, column 1.
  void clear();
  // Places the cursor (clipped to the screen).
  void locate(int row, int col);
  // Foreground 0-15, background 0-7, for all text printed afterwards.
  void set_colour(int foreground, int background = 0);
  // Prints at the cursor in the current colour; the cursor stays after the
  // text. Printing past column 80 continues on the next row; past row 25
  // the screen scrolls up by one row.
  void print(std::string_view text);
  // print, then a line end: the cursor goes to column 1 of the next row,
  // scrolling at the bottom.
  void print_line(std::string_view text);
  // Console output of commands: CR to column 1, LF to the next row
  // (scrolling), BS back one column, BEL beeps, TAB to the next multiple of
  // 8; other bytes are printed.
  void write_console(std::string_view text);
  // The console bell.
  void beep();

  Cell cell(int row, int col) const;
  // `count` characters from (row, col) as text, for tests.
  std::string text(int row, int col, int count) const;
  int cursor_row() const { return row_; }
  int cursor_col() const { return col_; }
  int foreground() const { return fg_; }
  int background() const { return bg_; }

  // Repaints everything through the renderer (after a program had the
  // terminal).
  void repaint();
  void set_renderer(ScreenRenderer* renderer);

 private:
  void put(unsigned char ch);
  void line_end();
  void scroll_up();
  std::array<std::array<Cell, kCols>, kRows> cells_{};
  int row_ = 1;
  int col_ = 1;
  int fg_ = 7;
  int bg_ = 0;
  ScreenRenderer* renderer_ = nullptr;
};

}  // namespace dromlex
