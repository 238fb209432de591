/*
 * Cuts a text into lines, trims each one and splits it at its first blank or tab into an
 * upper-cased keyword and a value.
 */
#include "processor/core/keyword_lines.h"

#include "common/text_case.h"

namespace dromlex {

namespace {

constexpr std::string_view kBlanks = " \t";

std::string_view trimmed(std::string_view text) {
  const std::size_t first = text.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

}  // namespace

std::vector<KeywordLine> keyword_lines(std::string_view text) {
  std::vector<KeywordLine> lines;
  int number = 0;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    // Counted before empty lines are skipped, so the number is the line's true place in the text:
    // in "A 1\n\nB 2" the keyword B gets 3.
    ++number;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    line = trimmed(line);
    if (line.empty()) continue;
    const std::size_t keyword_end = line.find_first_of(kBlanks);
    KeywordLine parsed;
    parsed.number = number;
    parsed.keyword = to_upper_ascii(line.substr(0, keyword_end));
    // A line with a keyword alone keeps the empty value.
    if (keyword_end != std::string_view::npos) parsed.value = std::string(trimmed(line.substr(keyword_end)));
    lines.push_back(std::move(parsed));
  }
  return lines;
}

}  // namespace dromlex
