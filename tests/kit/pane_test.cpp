#include "tests/kit/pane.h"

#include <gtest/gtest.h>

namespace dromlex::testing {
namespace {

TEST(ParsePane, ReadsCharactersAndColoursThatRunOnAcrossRows) {
  // Bright yellow on blue, a 256-colour foreground that is not ours, a
  // reset; UTF-8 box drawing and a shade.
  Pane pane = parse_pane("\x1b[93;44mA\xe2\x95\x90\x1b[38;5;200mB\nC\x1b[0m\xe2\x96\x91\x1b[K\n");
  ASSERT_EQ(pane.size(), 3u);
  ASSERT_EQ(pane[0].size(), 3u);
  EXPECT_EQ(pane[0][0].ch, U'A');
  EXPECT_EQ(pane[0][0].fg, 93);
  EXPECT_EQ(pane[0][0].bg, 44);
  EXPECT_EQ(pane[0][1].ch, U'\u2550');
  EXPECT_EQ(pane[0][2].fg, 93) << "a 256-colour code leaves the SGR colour";
  EXPECT_EQ(pane[1][0].bg, 44) << "colours run on into the next row";
  EXPECT_EQ(pane[1][1].ch, U'\u2591');
  EXPECT_EQ(pane[1][1].fg, -1);
  EXPECT_EQ(pane[1][1].bg, -1);
  EXPECT_EQ(pane_text(pane, 2), "C\xe2\x96\x91");
  EXPECT_EQ(pane_text(pane, 9), "");
}

}  // namespace
}  // namespace dromlex::testing
