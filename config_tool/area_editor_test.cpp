/*
 * Drives the area editor with keys queued beforehand and checks the returned next screen, the
 * screens seen on the way and the files left behind. The keyboard of the test tool keeps one shot
 * of the screen for each key read, so the shots tell both what was shown and how many keys were
 * used. The last test runs the whole program instead, because a notice shows only once the menu is
 * drawn again.
 */
#include "config_tool/area_editor.h"

#include <gtest/gtest.h>

#include "config_tool/area_testing.h"
#include "config_tool/dromcfg.h"
#include "config_tool/tool_testing.h"

namespace dromlex {
namespace {

TEST(AreaEditor, ChoiceScreen) {
  TestTool t;
  t.dir.write("DROMLEX.CFG", settings_part("N"));
  t.keyboard.press(Key::function(4));
  EXPECT_EQ(run_area_editor(t.tool), ToolNext::quit);
  // One key was read, F4, so there is one shot: the choice screen as it stood at that moment.
  ASSERT_EQ(t.keyboard.shots().size(), 1u);
  const Screen& shown = t.keyboard.shots()[0];
  expect_screen(shown,
                {
                    {6, "          Do you want to:"},
                    {8, "                Add to the Area Configuration List (F9)  - or -",
                     "1111111111111111"
                     "77777777777777777777777777777777777777777777777"},
                    {10, "                Remove from the Area Configuration List (F10)",
                     "1111111111111111"
                     "777777777777777777777777777777777777777777777"},
                },
                '1');
  for (int row = 1; row <= Screen::kRows; ++row) {
    std::string expected(Screen::kCols, '0');
    // The prompt is printed from column 10, which is index 9 here, and is 17 characters long with
    // its leading and trailing blank. Those 17 cells alone have the light grey background.
    if (row == 6) expected.replace(9, 17, std::string(17, '7'));
    EXPECT_EQ(backgrounds(shown, row), expected) << "row " << row;
  }
}

TEST(AreaEditor, ChoiceKeysKeepTheirMainMenuMeaningAndOthersAreIgnored) {
  struct Case {
    Key key;
    ToolNext next;
  };
  for (const Case& c : {Case{Key::function(1), ToolNext::settings_editor}, Case{Key::function(2), ToolNext::area_list},
                        Case{Key::function(3), ToolNext::dos_shell}, Case{Key::function(4), ToolNext::quit}}) {
    TestTool t;
    t.dir.write("DROMLEX.CFG", settings_part("N"));
    for (Key ignored : {Key::character('a'), Key::character(kEnter), Key::character(kEscape), Key::function(5),
                        Key::function(8), Key::of(SpecialKey::cursor_up), Key::of(SpecialKey::other)}) {
      t.keyboard.press(ignored);
    }
    t.keyboard.press(c.key);
    EXPECT_EQ(run_area_editor(t.tool), c.next) << key_name(c.key);
    // Seven ignored keys and the deciding one make eight shots; fewer would mean that an ignored
    // key had ended the loop.
    ASSERT_EQ(t.keyboard.shots().size(), 8u);
    for (const Screen& shot : t.keyboard.shots()) EXPECT_EQ(rows_of(shot), rows_of(t.keyboard.shots()[0]));
    EXPECT_FALSE(t.tool.notices.create_first || t.tool.notices.nothing_to_remove);
    EXPECT_EQ(t.beeps.beeps, 0);
  }
}

TEST(AreaEditor, F9OpensTheAddFormAndF10TheRemoveDialogue) {
  TestTool t;
  // With "N" an entry has three items, so these lines are one complete entry for F10 to ask about.
  t.dir.write("DROMLEX.CFG", settings_part("N") + crlf({"NODELIST", "12", "D:\\NODELIST"}));
  t.keyboard.press(Key::function(9)).press(Key::function(1));
  EXPECT_EQ(run_area_editor(t.tool), ToolNext::menu);
  EXPECT_EQ(t.keyboard.shots().back().text(1, 1, 15), "Area Tag Name: ");

  // The list holds a single entry, so one "n" ends the dialogue and the last shot still shows the
  // question.
  t.keyboard.press(Key::function(10)).type("n");
  EXPECT_EQ(run_area_editor(t.tool), ToolNext::menu);
  EXPECT_EQ(t.keyboard.shots().back().text(6, 1, 25), "Delete this Entry (Y/N)? ");
}

// Through the whole program: the notice that the remove dialogue sets is
// shown by the next menu only; an area added afterwards comes back to a
// menu without it.
TEST(AreaEditor, ItsNoticeIsShownByTheNextMenuOnly) {
  TestTool t;
  // A settings part without entries is enough for F2 to open the editor and leaves F10 nothing to
  // remove.
  t.dir.write("DROMLEX.CFG", settings_part("N"));
  t.keyboard.press(Key::function(2)).press(Key::function(10));
  t.keyboard.press(Key::function(2)).press(Key::function(9)).press(Key::character(kEnter)).type("x");
  t.keyboard.press(Key::character(kEnter)).press(Key::function(1)).type("y").press(Key::function(1));
  t.keyboard.press(Key::function(4));
  EXPECT_EQ(run_dromcfg(t.tool), 0);
  std::vector<const Screen*> menus;
  for (const Screen& shot : t.keyboard.shots()) {
    if (shot.text(7, 35, 12) == " Main  Menu ") menus.push_back(&shot);
  }
  // The menu at the start, the one after F10 and the one after the added area.
  ASSERT_EQ(menus.size(), 3u);
  EXPECT_EQ(menus[0]->text(20, 1, 80), std::string(80, ' '));
  EXPECT_EQ(menus[1]->text(20, 18, 44), "There were no area configurations to remove.");
  EXPECT_EQ(foregrounds(*menus[1], 20, 18, 44), std::string(44, 'c'));
  EXPECT_EQ(menus[2]->text(20, 1, 80), std::string(80, ' '));
  EXPECT_EQ(t.dir.read("DROMLEX.CFG"), settings_part("N") + crlf({"X", "", ""}));
}

}  // namespace
}  // namespace dromlex
