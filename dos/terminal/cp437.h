#pragma once
// Code page 437, the character set of the text screen, and Unicode: the
// terminal backend shows screen characters as UTF-8 and turns typed UTF-8
// back into code page 437. A table of our own, not iconv: glibc's CP437
// gives characters 0-31 and 127 as the control characters of those codes
// (an ESC that the terminal would obey), not the glyphs the screen showed;
// the other 223 agree (bench/cp437_iconv_bench.cpp).

#include <optional>
#include <string>
#include <string_view>

namespace dromlex {

// The Unicode character that shows `ch` as the text screen showed it:
// 32-126 as ASCII, 0 as a blank, 1-31 and 127 as their screen glyphs
// (smileys, arrows, house), 128-255 as letters, box drawing, shades and
// symbols.
char32_t cp437_to_unicode(unsigned char ch);

// The code page 437 character shown as `code_point`; nothing when code page
// 437 has no such character. ASCII maps to itself (blank included, so
// character 0 is never the answer).
std::optional<unsigned char> unicode_to_cp437(char32_t code_point);

// Appends `code_point` in UTF-8.
void append_utf8(std::string& out, char32_t code_point);

// `text` of code page 437 characters as UTF-8.
std::string cp437_to_utf8(std::string_view text);

}  // namespace dromlex
