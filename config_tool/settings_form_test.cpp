/*
 * Checks the cursor order by calling next_line and previous_line with chosen switch values, then
 * the drawing by rendering whole forms into a Screen and reading its cells back. text() takes row,
 * column and length, so the expected strings can be counted off against the form's columns. Each
 * test builds its own Settings, and its own Screen where it draws, so the tests do not depend on
 * their order.
 */
#include "config_tool/settings_form.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/kit/screen_testing.h"

namespace dromlex {
namespace {

// The cursor table, for each combination of switches that changes it.
TEST(SettingsForm, CursorKeysSkipTheLinesWhoseSwitchIsExactlyOff) {
  struct Case {
    const char* scanner;
    const char* nodediff;
    const char* ext1;
    const char* ext2;
    int from;
    int down;
    int up;
  };
  const std::vector<Case> cases = {
      {"", "", "", "", 1, 2, 21},         {"NONE", "", "", "", 3, 5, 2},
      {"NONE", "", "", "", 5, 6, 3},      {"TBAV", "", "", "", 3, 4, 2},
      {"none", "", "", "", 5, 6, 4},      {"", "N", "", "", 7, 11, 6},
      {"", "N", "", "", 11, 12, 7},       {"", "y", "", "", 7, 8, 6},
      {"", "Y", "", "", 11, 12, 10},      {"", "", "N", "", 14, 1, 13},
      {"", "", "N", "", 1, 2, 14},        {"", "", "N", "N", 1, 2, 14},
      {"", "", "Y", "N", 18, 1, 17},      {"", "", "Y", "N", 1, 2, 18},
      {"", "", "", "N", 1, 2, 18},        {"", "", "Y", "Y", 18, 19, 17},
      {"", "", "Y", "Y", 21, 1, 20},      {"", "", "Y", "", 14, 15, 13},
  };
  for (const Case& c : cases) {
    Settings v;
    v.virus_scanner = c.scanner;
    v.nodediff_enabled = c.nodediff;
    v.ext1_enabled = c.ext1;
    v.ext2_enabled = c.ext2;
    // Names the failing case, as EXPECT_EQ carries on with the remaining ones.
    SCOPED_TRACE(::testing::Message() << c.scanner << "/" << c.nodediff << "/" << c.ext1 << "/"
                                    << c.ext2 << " from " << c.from);
    EXPECT_EQ(next_line(v, c.from), c.down);
    EXPECT_EQ(previous_line(v, c.from), c.up);
  }
}

TEST(SettingsForm, ValuesOfEveryKindStandAtTheirColumns) {
  Settings v;
  v.log_level = "2";
  v.file_mode = "Copy";            // not one of the choices: not shown
  v.virus_scanner = "FPROT";
  v.scanner_path = "C:\\F";
  v.nodediff_enabled = "y";        // neither Y nor N: rows 8 to 10 stay empty
  v.nodediff_archiver = "ARJ";
  // 45 characters ending in column 70 start at 71 - 45 = 26, so they cover all the dots and stop
  // just short of the d in column 25.
  v.inbound_path = std::string(45, 'I');
  v.ext1_enabled = "Y";
  v.ext1_args = "/a";
  v.ext2_enabled = "N";
  v.ext2_name = "HIDDEN.EXE";
  Screen screen;
  draw_settings_form(screen, v);
  EXPECT_EQ(screen.text(1, 61, 20), ".........2 :Current ");
  // Columns 69 to 80: a bright white dot, the yellow value, nine light cyan cells for the suffix,
  // and the light grey left by clearing.
  EXPECT_EQ(foregrounds(screen, 1, 69, 12), "fe" "bbbbbbbbb" "7");
  EXPECT_EQ(screen.text(2, 60, 21), ".........." + std::string(11, ' '));
  EXPECT_EQ(screen.text(3, 60, 21), "......FPROT          ");
  EXPECT_EQ(screen.text(4, 60, 21), ".......C:\\F          ");
  EXPECT_EQ(screen.text(7, 66, 6), "....y ");
  EXPECT_EQ(screen.text(8, 60, 21), "..........           ");
  EXPECT_EQ(screen.text(13, 11, 30), "Path to Inbound" + std::string(15, 'I'));
  EXPECT_EQ(screen.cell(13, 25).ch, 'd');
  EXPECT_EQ(screen.cell(13, 26).ch, 'I');
  EXPECT_EQ(screen.text(17, 66, 6), ".../a ");
  // The mark stands in place of the ext2 name, which is set but must not show while ext2 is off.
  EXPECT_EQ(screen.text(20, 64, 10), "....N/A   ");
  EXPECT_EQ(foregrounds(screen, 20, 68, 3), "eee");
  EXPECT_EQ(screen.text(16, 66, 5), ".... ");
}

// A hand-written value that reaches the end of row 1 leaves no room for
// " :Current": nothing of it may spill into row 2.
TEST(SettingsForm, RowOneOverflowStaysOnRowOne) {
  // Eleven characters fill columns 70 to 80 exactly, while sixty have to be cut. The suffix would
  // start at column 81 or 130, past the row either way.
  for (const std::string& level : {std::string(11, '1'), std::string(60, '1')}) {
    Settings v;
    v.log_level = level;
    Screen screen;
    draw_settings_form(screen, v);
    EXPECT_EQ(screen.text(1, 70, 11), std::string(11, '1'));
    EXPECT_EQ(screen.text(2, 1, 10), std::string(10, ' '));
    EXPECT_EQ(screen.text(2, 11, 15), "Copy or Delete:");
  }
}

}  // namespace
}  // namespace dromlex
