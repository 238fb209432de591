/*
 * Turns captured terminal text into rows of coloured cells and checks them against a Screen.
 * parse_pane walks the bytes once, passing characters to the UTF-8 decoder and colour sequences to
 * apply_sgr, which updates the colours given to the cells that follow. expect_pane_shows then
 * translates the screen's characters and colours to the pane's terms, cell by cell.
 */
#include "tests/kit/pane.h"

#include <gtest/gtest.h>

#include <sstream>

#include "dos/terminal/cp437.h"

namespace dromlex::testing {
namespace {

// Needs i within `s` and moves it past the character. For E2 95 90 the lead keeps its low four
// bits, 2, and two rounds of six bits give 0x95, then 0x2550. A sequence cut off by the end yields
// what was read.
char32_t next_code_point(const std::string& s, std::size_t& i) {
  unsigned char lead = static_cast<unsigned char>(s[i++]);
  int extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
  char32_t cp = extra ? lead & (0x3F >> extra) : lead;
  for (int k = 0; k < extra && i < s.size(); ++k) cp = (cp << 6) | (s[i++] & 0x3F);
  return cp;
}

void apply_sgr(const std::string& params, int& fg, int& bg) {
  std::vector<int> codes;
  std::stringstream in(params);
  std::string part;
  while (std::getline(in, part, ';')) codes.push_back(part.empty() ? 0 : std::stoi(part));
  // An empty sequence, ESC[m, means a reset, like code 0.
  if (codes.empty()) codes.push_back(0);
  for (std::size_t k = 0; k < codes.size(); ++k) {
    int c = codes[k];
    if (c == 0) fg = bg = -1;
    else if ((c >= 30 && c <= 37) || (c >= 90 && c <= 97)) fg = c;
    else if (c == 39) fg = -1;
    else if (c >= 40 && c <= 47) bg = c;
    else if (c == 49) bg = -1;
    else if (c == 38 || c == 48) k += (k + 1 < codes.size() && codes[k + 1] == 5) ? 2 : 4;
  }
}

// The SGR code of each screen colour, in the screen's numbering.
constexpr int kForegroundSgr[16] = {30, 34, 32, 36, 31, 35, 33, 37,
                                    90, 94, 92, 96, 91, 95, 93, 97};
// Red and blue swap places against SGR order: screen colour 1 is 44, colour 4 is 41. A background
// must be below 8.
constexpr int kBackgroundSgr[8] = {40, 44, 42, 46, 41, 45, 43, 47};

}  // namespace

// Starts with one row and adds one at each newline, so text ending in a newline has an empty last
// row.
Pane parse_pane(const std::string& captured) {
  Pane pane(1);
  int fg = -1, bg = -1;
  for (std::size_t i = 0; i < captured.size();) {
    if (captured[i] == '\n') {
      pane.emplace_back();
      ++i;
    } else if (captured[i] == '\x1b' && i + 1 < captured.size() && captured[i + 1] == '[') {
      std::size_t end = captured.find_first_of("ABCDEFGHJKSTfmhlsu", i + 2);
      if (end == std::string::npos) break;
      // Sequences other than colours are dropped; one without a final letter ends the parse.
      if (captured[end] == 'm') apply_sgr(captured.substr(i + 2, end - i - 2), fg, bg);
      i = end + 1;
    } else {
      pane.back().push_back(PaneCell{next_code_point(captured, i), fg, bg});
    }
  }
  return pane;
}

std::string pane_text(const Pane& pane, int row) {
  std::string out;
  if (row < 1 || row - 1 >= static_cast<int>(pane.size())) return out;
  for (const PaneCell& cell : pane[row - 1]) append_utf8(out, cell.ch);
  return out;
}

void expect_pane_shows(const Pane& pane, const Screen& screen, int rows, int cols) {
  for (int row = 1; row <= rows; ++row) {
    // A row the pane lacks is taken as empty, so the screen must be blank there.
    const auto& line = row - 1 < static_cast<int>(pane.size()) ? pane[row - 1]
                                                               : std::vector<PaneCell>{};
    for (int col = 1; col <= cols; ++col) {
      Cell cell = screen.cell(row, col);
      if (col - 1 >= static_cast<int>(line.size())) {
        // For a missing cell only the blank is required; its colours are not compared.
        EXPECT_EQ(cell.ch, ' ') << "row " << row << " col " << col << " missing";
        continue;
      }
      const PaneCell& shown = line[col - 1];
      EXPECT_EQ(shown.ch, cp437_to_unicode(cell.ch)) << "row " << row << " col " << col;
      EXPECT_EQ(shown.bg, kBackgroundSgr[cell.background]) << "row " << row << " col " << col;
      if (cell.ch != ' ') {
        EXPECT_EQ(shown.fg, kForegroundSgr[cell.foreground]) << "row " << row << " col " << col;
      }
    }
  }
}

}  // namespace dromlex::testing
