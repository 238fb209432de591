/*
 * Collects the rows as trimmed strings, then prints the span between the outermost non-empty ones,
 * so an empty row inside that span still gives an empty line.
 */
#include "processor/run/screen_transcript.h"

#include <string>
#include <vector>

#include "dos/terminal/cp437.h"

namespace dromlex {

void write_screen_transcript(const Screen& screen, std::ostream& out) {
  std::vector<std::string> rows;
  for (int row = 1; row <= Screen::kRows; ++row) {
    std::string text = screen.text(row, 1, Screen::kCols);
    // For a row of blanks find_last_not_of gives npos, and npos + 1 wraps to 0, so the whole row
    // is erased and counts as empty below.
    text.erase(text.find_last_not_of(' ') + 1);
    rows.push_back(std::move(text));
  }
  std::size_t first = 0;
  while (first < rows.size() && rows[first].empty()) ++first;
  std::size_t last = rows.size();
  while (last > first && rows[last - 1].empty()) --last;
  for (std::size_t i = first; i < last; ++i) out << cp437_to_utf8(rows[i]) << '\n';
}

}  // namespace dromlex
