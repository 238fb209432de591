#pragma once
// Cutting pieces out of texts by character positions counted from 1,
// taking what the text holds of the range: a short text never fails.

#include <cstddef>
#include <string>
#include <string_view>

namespace dromlex {

// Characters `first` (counted from 1) to `first + count - 1` of `text`; a
// text that ends inside the range gives the part it holds, one that ends
// before it the empty text.
inline std::string characters(std::string_view text, std::size_t first, std::size_t count) {
  if (first == 0 || first > text.size()) return {};
  return std::string(text.substr(first - 1, count));
}

// The last `count` characters of `text` (all of it when it is shorter).
inline std::string last_characters(std::string_view text, std::size_t count) {
  return std::string(text.substr(text.size() > count ? text.size() - count : 0));
}

}  // namespace dromlex
