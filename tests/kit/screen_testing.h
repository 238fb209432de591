#pragma once
// Test support for screens: a scripted keyboard that keeps a copy of the
// screen each time the program waits for a key (so a test sees what was
// shown before the key was taken), and the colours of a run of cells as
// text. The renderer that counts beeps is recording_renderer.h.

#include <string>
#include <vector>

#include "common/keyboard.h"
#include "common/screen.h"

namespace dromlex {

class SnapshotKeyboard : public ScriptedKeyboard {
 public:
  explicit SnapshotKeyboard(const Screen& screen) : screen_(screen) {}

  // The screen as it was at each wait(), in order.
  const std::vector<Screen>& shots() const { return shots_; }

  Key wait() override {
    shots_.push_back(screen_);
    return ScriptedKeyboard::wait();
  }

 private:
  const Screen& screen_;
  std::vector<Screen> shots_;
};

// The foreground colours of `count` cells from (row, col), one hexadecimal
// digit per cell ("2" green, "c" light red, "e" yellow, "f" bright white).
inline std::string foregrounds(const Screen& screen, int row, int col = 1, int count = Screen::kCols) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string text;
  for (int c = col; c < col + count && c <= Screen::kCols; ++c) text.push_back(kDigits[screen.cell(row, c).foreground]);
  return text;
}

// The backgrounds of the same cells, one digit per cell.
inline std::string backgrounds(const Screen& screen, int row, int col = 1, int count = Screen::kCols) {
  std::string text;
  for (int c = col; c < col + count && c <= Screen::kCols; ++c) text.push_back(static_cast<char>('0' + screen.cell(row, c).background));
  return text;
}

}  // namespace dromlex
