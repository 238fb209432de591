/*
 * Cuts and rewrites text by plain substring search, without patterns.
 */
#include "tests/kit/text_lines.h"

namespace dromlex::testing {

std::vector<std::string> split_lines(std::string_view text, std::string_view line_end) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find(line_end, start);
    if (end == std::string_view::npos) end = text.size();
    lines.emplace_back(text.substr(start, end - start));
    // Text that ends with `line_end` leaves `start` at its size, so no empty last line is added.
    start = end + line_end.size();
  }
  return lines;
}

std::string replace_all(std::string text, std::string_view from, std::string_view to) {
  // The search resumes behind the inserted text, so replacing "a" by "aa" ends. `from` must not be
  // empty, since it would match forever.
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

}  // namespace dromlex::testing
