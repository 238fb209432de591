#pragma once

#include <string>
#include <string_view>

namespace dromlex {

// `text` with the letters a to z replaced by A to Z; every other byte,
// accented letters of code page 437 included, stays as it is.
std::string to_upper_ascii(std::string_view text);

// `text` with the letters A to Z replaced by a to z; every other byte stays.
std::string to_lower_ascii(std::string_view text);

// True when `a` and `b` are equal once both are upper-cased as
// to_upper_ascii does, without making either.
bool equal_without_case(std::string_view a, std::string_view b);

}  // namespace dromlex
