/*
 * Holds the character cells and the cursor, and turns each drawing call into changes of the cells
 * and reports to an optional renderer. Printed text goes through put_text or put, which collect
 * neighbouring changed cells of one row into a run. The run is flushed before the cursor moves
 * elsewhere, the screen scrolls or the bell sounds, so the renderer hears of changes in the order
 * they happened. Each public call that draws or moves the cursor ends by reporting the cursor
 * position.
 */
#include "common/screen.h"

#include <algorithm>
#include <stdexcept>

namespace dromlex {

Screen::Screen() { clear(); }

void Screen::clear() {
  changed_row_ = 0;
  cells_.front().fill(Cell{' ', static_cast<std::uint8_t>(fg_), static_cast<std::uint8_t>(bg_)});
  std::fill(cells_.begin() + 1, cells_.end(), cells_.front());
  row_ = 1;
  col_ = 1;
  wrap_pending_ = false;
  if (renderer_) renderer_->screen_changed();
  cursor_changed();
}

void Screen::locate(int row, int col) {
  row_ = std::clamp(row, 1, kRows);
  col_ = std::clamp(col, 1, kCols);
  wrap_pending_ = false;
  cursor_changed();
}

void Screen::set_colour(int foreground, int background) {
  fg_ = foreground & 15;
  bg_ = background & 7;
}

void Screen::print(std::string_view text) {
  put_text(text);
  flush_changes();
  cursor_changed();
}

void Screen::print_line(std::string_view text) {
  put_text(text);
  line_end();
  cursor_changed();
}

void Screen::put_text(std::string_view text) {
  while (!text.empty()) {
    // Column 80 goes through put, which alone sets and resolves the deferred wrap. Printing
    // "abcde" from column 78 copies "ab" in one go, puts "c" in column 80, then "d" wraps to the
    // next row.
    if (wrap_pending_ || col_ == kCols) {
      put(static_cast<unsigned char>(text.front()));
      text.remove_prefix(1);
      continue;
    }
    // The part that fits before the last column: the cells in one go, as
    // put would leave them one by one.
    std::size_t fits = std::min(text.size(), static_cast<std::size_t>(kCols - col_));
    const auto foreground = static_cast<std::uint8_t>(fg_);
    const auto background = static_cast<std::uint8_t>(bg_);
    Cell* at = &cells_[row_ - 1][col_ - 1];
    for (std::size_t i = 0; i < fits; ++i) {
      at[i] = Cell{static_cast<unsigned char>(text[i]), foreground, background};
    }
    // A run can only grow at its right end on the same row. After a flush changed_row_ is 0, which
    // matches no row, so a new run starts here.
    if (changed_row_ != row_ || changed_col_ + changed_count_ != col_) {
      flush_changes();
      changed_row_ = row_;
      changed_col_ = col_;
    }
    changed_count_ += static_cast<int>(fits);
    col_ += static_cast<int>(fits);
    text.remove_prefix(fits);
  }
}

void Screen::write_console(std::string_view text) {
  for (unsigned char ch : text) {
    switch (ch) {
      case '\r':
        flush_changes();
        col_ = 1;
        wrap_pending_ = false;
        break;
      case '\n':
        line_end();
        break;
      case '\b':
        flush_changes();
        // With a wrap pending the cursor still stands on column 80, so BS only cancels the wrap;
        // moving left as well would go back two characters.
        if (wrap_pending_) {
          wrap_pending_ = false;
        } else if (col_ > 1) {
          --col_;
        }
        break;
      case '\a':
        flush_changes();
        beep();
        break;
      case '\t':
        tab();
        break;
      default:
        put(ch);
    }
  }
  flush_changes();
  cursor_changed();
}

void Screen::beep() {
  if (renderer_) renderer_->beep();
}

Cell Screen::cell(int row, int col) const {
  if (row < 1 || row > kRows || col < 1 || col > kCols) {
    throw std::out_of_range("screen cell " + std::to_string(row) + "," + std::to_string(col));
  }
  return cells_[row - 1][col - 1];
}

std::string Screen::text(int row, int col, int count) const {
  std::string out;
  // Only the right end is clipped: a row off the screen or a start column below 1 makes cell
  // throw.
  for (int c = col; c < col + count && c <= kCols; ++c) out += static_cast<char>(cell(row, c).ch);
  return out;
}

void Screen::repaint() {
  if (!renderer_) return;
  renderer_->screen_changed();
  cursor_changed();
}

// Nothing is reported on registration; repaint makes a new renderer show what the screen already
// holds.
void Screen::set_renderer(ScreenRenderer* renderer) { renderer_ = renderer; }

void Screen::put(unsigned char ch) {
  if (wrap_pending_) line_end();
  cells_[row_ - 1][col_ - 1] =
      Cell{ch, static_cast<std::uint8_t>(fg_), static_cast<std::uint8_t>(bg_)};
  if (changed_row_ != row_ || changed_col_ + changed_count_ != col_) {
    flush_changes();
    changed_row_ = row_;
    changed_col_ = col_;
  }
  ++changed_count_;
  if (col_ == kCols) {
    wrap_pending_ = true;
  } else {
    ++col_;
  }
}

void Screen::line_end() {
  // The run must go out before the rows move, since after a scroll its row number would name other
  // cells.
  flush_changes();
  wrap_pending_ = false;
  col_ = 1;
  if (row_ == kRows) {
    scroll_up();
  } else {
    ++row_;
  }
}

void Screen::scroll_up() {
  std::move(cells_.begin() + 1, cells_.end(), cells_.begin());
  cells_.back().fill(Cell{' ', static_cast<std::uint8_t>(fg_), static_cast<std::uint8_t>(bg_)});
  if (renderer_) renderer_->screen_changed();
}

void Screen::tab() {
  if (wrap_pending_) {
    line_end();
    return;
  }
  // From column 2 the stop is 9; from column 75 it is 81, one past the row. There col_ stays at 80
  // after the last blank, so the loop needs wrap_pending_ to end.
  int stop = std::min(((col_ - 1) / 8 + 1) * 8 + 1, kCols + 1);
  while (col_ < stop && !wrap_pending_) put(' ');
}

void Screen::flush_changes() {
  if (changed_row_ != 0 && renderer_) {
    renderer_->cells_changed(changed_row_, changed_col_, changed_count_);
  }
  changed_row_ = 0;
  changed_count_ = 0;
}

void Screen::cursor_changed() {
  flush_changes();
  if (renderer_) renderer_->cursor_moved(row_, col_);
}

}  // namespace dromlex
