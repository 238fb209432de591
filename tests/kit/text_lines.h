#pragma once
// Text cut into lines, for comparing what a program wrote.

#include <string>
#include <string_view>
#include <vector>

namespace dromlex::testing {

// `text` cut at every `line_end` ("\n", "\r\n"); a last line without one
// counts, an empty text has no lines.
std::vector<std::string> split_lines(std::string_view text, std::string_view line_end);

// `text` with every `from` replaced by `to`.
std::string replace_all(std::string text, std::string_view from, std::string_view to);

}  // namespace dromlex::testing
