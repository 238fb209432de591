#include "tests/kit/text_lines.h"

namespace dromlex::testing {

std::vector<std::string> split_lines(std::string_view text, std::string_view line_end) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find(line_end, start);
    if (end == std::string_view::npos) end = text.size();
    lines.emplace_back(text.substr(start, end - start));
    start = end + line_end.size();
  }
  return lines;
}

}  // namespace dromlex::testing
