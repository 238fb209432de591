/*
 * Checks single characters, the way to Unicode and back, and the UTF-8 output.
 */
#include "dos/terminal/cp437.h"

#include <gtest/gtest.h>

namespace dromlex {
namespace {

TEST(Cp437, ShowsTheBannerAndBoxCharacters) {
  const std::pair<unsigned char, char32_t> cases[] = {
      {176, U'░'}, {177, U'▒'}, {178, U'▓'}, {219, U'█'}, {215, U'╫'}, {132, U'ä'},
      {0, U' '},   {1, U'☺'},   {26, U'→'},  {127, U'⌂'}, {255, U'\u00A0'}, {'A', U'A'},
  };
  for (auto [ch, shown] : cases) EXPECT_EQ(cp437_to_unicode(ch), shown) << int(ch);
}

TEST(Cp437, EveryCharacterComesBackFromItsUnicode) {
  // Starts at 1 because 0 is shown as a blank, which comes back as 32.
  for (int ch = 1; ch < 256; ++ch) {
    auto back = unicode_to_cp437(cp437_to_unicode(static_cast<unsigned char>(ch)));
    ASSERT_TRUE(back.has_value()) << ch;
    EXPECT_EQ(*back, ch);
  }
  EXPECT_EQ(unicode_to_cp437(U' '), 32);
  EXPECT_EQ(unicode_to_cp437(U'€'), std::nullopt);
}

TEST(Cp437, WritesUtf8) {
  // The bytes are 176, 132 and 219; the results take three, two and three bytes.
  EXPECT_EQ(cp437_to_utf8("a\xb0\x84\xdb"), "a\u2591\u00e4\u2588");
  std::string out;
  // A code point above U+FFFF needs the four-byte form.
  append_utf8(out, U'\U0001F600');
  EXPECT_EQ(out, "\xf0\x9f\x98\x80");
}

}  // namespace
}  // namespace dromlex
