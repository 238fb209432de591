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
  // Foreground 0-15, background 0-7, for all text printed afterwards
  // (other numbers are taken modulo 16 and 8, as the colour attribute's
  // bits would take them).
  void set_colour(int foreground, int background = 0);
  // Prints at the cursor in the current colour; the cursor stays after the
  // text. Printing past column 80 continues on the next row; past row 25
  // the screen scrolls up by one row, the new bottom row blank in the
  // current colour. Every byte is a code page 437 character here, control
  // characters included. The wrap is deferred: a character written in
  // column 80 leaves the cursor there until the next character, so a text
  // that ends exactly at column 80 (even on row 25) neither scrolls nor
  // gives an empty row before a line end.
  void print(std::string_view text);
  // print, then a line end: the cursor goes to column 1 of the next row,
  // scrolling at the bottom.
  void print_line(std::string_view text);
  // Console output of commands: CR to column 1, LF to column 1 of the next
  // row (scrolling; host programs end lines with LF alone), BS back one
  // column (nothing is erased), BEL beeps, TAB writes blanks up to the next
  // tab stop (columns 9, 17, ..., 73, then the line's end); other bytes are
  // printed.
  void write_console(std::string_view text);
  // The console bell.
  void beep();

  // The cell at (row, col); throws std::out_of_range off the screen.
  Cell cell(int row, int col) const;
  // `count` characters from (row, col) as text, for tests; clipped at the
  // end of the row.
  std::string text(int row, int col, int count) const;
  int cursor_row() const { return row_; }
  int cursor_col() const { return col_; }
  int foreground() const { return fg_; }
  int background() const { return bg_; }

  // Repaints everything through the renderer (after a program had the
  // terminal).
  void repaint();
  // The renderer told of every change from now on (nullptr: none). The
  // renderer must outlive its registration.
  void set_renderer(ScreenRenderer* renderer);

 private:
  void put(unsigned char ch);
  void put_text(std::string_view text);  // put of each character
  void line_end();
  void scroll_up();
  void tab();
  // Changed cells are reported to the renderer as runs on one row.
  void flush_changes();
  void cursor_changed();
  std::array<std::array<Cell, kCols>, kRows> cells_{};
  int row_ = 1;
  int col_ = 1;
  // A character was written in column 80; the next one goes to the next row.
  bool wrap_pending_ = false;
  int changed_row_ = 0;  // 0: no run of changed cells waits
  int changed_col_ = 0;
  int changed_count_ = 0;
  int fg_ = 7;
  int bg_ = 0;
  ScreenRenderer* renderer_ = nullptr;
};

}  // namespace dromlex
