#include "config_tool/field_entry.h"

#include <algorithm>
#include <string_view>

namespace dromlex {
namespace {

bool is_typed_character(unsigned char ch) { return ch >= 32 && ch != 127; }

// The cells from `column` to the end of one row, and what of the value they
// show.
class EntryWindow {
 public:
  EntryWindow(Screen& screen, int row, int column)
      : screen_(screen), row_(row), column_(column), width_(Screen::kCols + 1 - column) {}

  // Shows `text` (its last characters when it is wider than the cells),
  // blanking the cells an earlier, wider showing covered; the cursor goes
  // after it.
  void show(std::string_view text) {
    std::string_view shown = text;
    if (shown.size() > width_) shown.remove_prefix(shown.size() - width_);
    std::string cells(shown);
    if (cells.size() < covered_) cells.append(covered_ - cells.size(), ' ');
    if (!cells.empty()) {
      screen_.locate(row_, column_);
      screen_.print(cells);
    }
    covered_ = shown.size();
    screen_.locate(row_, std::min(column_ + static_cast<int>(shown.size()), Screen::kCols));
  }

 private:
  Screen& screen_;
  int row_;
  int column_;
  std::size_t width_;
  std::size_t covered_ = 0;  // cells from column_ that show the value
};

}  // namespace

FieldEntry enter_field(Screen& screen, Keyboard& keyboard, std::size_t limit) {
  EntryWindow window(screen, screen.cursor_row(), screen.cursor_col());
  window.show("");
  FieldEntry entry;
  for (;;) {
    Key key = keyboard.wait();
    if (key.is(SpecialKey::foreign_character)) {
      entry.foreign_character = true;
      screen.beep();
      continue;
    }
    if (!key.is_character()) continue;
    if (key.ch == kEnter) return entry;
    if (key.ch == kBackspace) {
      if (entry.text.empty()) continue;
      entry.text.pop_back();
    } else if (!is_typed_character(key.ch)) {
      continue;
    } else if (entry.text.size() >= limit) {
      screen.beep();
      continue;
    } else {
      entry.text += static_cast<char>(key.ch);
    }
    window.show(entry.text);
  }
}

const char* reason_not_storable(const FieldEntry& typed) {
  if (typed.foreign_character) return "Not taken: only characters of code page 437 can be typed";
  if (typed.text.find(',') != std::string::npos) return "Not taken: DROMLEX.CFG cannot hold a comma in a value";
  if (typed.text.starts_with('"')) return "Not taken: DROMLEX.CFG cannot hold a value that begins with a \"";
  return nullptr;
}

}  // namespace dromlex
