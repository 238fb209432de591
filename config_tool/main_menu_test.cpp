/*
 * Checks the main menu against a complete picture of the screen and checks where its live keys
 * lead, then runs the whole tool through its shortest paths. The expected picture is a list of
 * pieces laid over a blank screen, so a stray character or a wrong colour outside the pieces fails
 * as well. Each test, and each pass of a loop over cases, builds its own TestTool, so files,
 * queued keys and pending notices do not carry over.
 */
#include "config_tool/main_menu.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "config_tool/dromcfg.h"
#include "config_tool/tool_testing.h"

namespace dromlex {
namespace {

// Row, column, text and the foreground (hex digit) and background of every
// character of it.
struct Piece {
  int row;
  int col;
  std::string text;
  char fg;
  char bg = '0';
};

// Columns count from 1. The top of the frame is one piece of 18 + 12 + 18 = 48 cells starting at
// column 17, which puts the tildes at column 17 + 18 = 35, straight under the heading. The inside
// of the frame is not listed apart from the options, so it must keep the colour of the cleared
// screen.
const std::vector<Piece> kMenu = {
    {1, 6, "\xB0\xB1\xB2\xD7", '3'},
    {1, 10, " Dromlex Configuration File -  Creation/Maintenance Utility ", 'b'},
    {1, 70, "\xD7\xB2\xB1\xB0", '3'},
    {3, 7, "\xB0\xB1\xB2\xD7", '3'},
    {3, 11, " Version 1.00 for Linux, settings and file areas ", 'b'},
    {3, 60, "\xD7\xB2\xB1\xB0", '3'},
    {7, 35, " Main  Menu ", 'e', '6'},
    {8, 17, std::string(18, ' ') + "~~~~~~~~~~~~" + std::string(18, ' '), 'e', '6'},
    {9, 17, " ", 'e', '6'},   {9, 64, " ", 'e', '6'},   {10, 17, " ", 'e', '6'},
    {10, 64, " ", 'e', '6'},  {11, 17, " ", 'e', '6'},  {11, 64, " ", 'e', '6'},
    {12, 17, " ", 'e', '6'},  {12, 64, " ", 'e', '6'},  {13, 17, " ", 'e', '6'},
    {13, 64, " ", 'e', '6'},  {14, 17, " ", 'e', '6'},  {14, 64, " ", 'e', '6'},
    {15, 17, " ", 'e', '6'},  {15, 64, " ", 'e', '6'},  {16, 17, " ", 'e', '6'},
    {16, 64, " ", 'e', '6'},  {17, 17, " ", 'e', '6'},  {17, 64, " ", 'e', '6'},
    {18, 17, std::string(48, ' '), 'e', '6'},
    {10, 27, "Create/Edit DROMLEX.CFG (F1)", 'b'},
    {12, 20, "Delete From/Add To Area Configuration (F2)", 'b'},
    {14, 34, "DOS Shell (F3)", 'b'},
    {16, 36, "Quit  (F4)", 'b'},
};

const Piece kCreateFirst = {20, 5, "You must first create a new DROMLEX.CFG (F1) before using this option.", 'c'};

// Every cell of the screen: the pieces where they are, blanks in cyan on
// black (the colour the menu clears in) everywhere else.
void expect_screen(const Screen& screen, std::vector<Piece> pieces) {
  for (int row = 1; row <= Screen::kRows; ++row) {
    std::string text(Screen::kCols, ' '), fg(Screen::kCols, '3'), bg(Screen::kCols, '0');
    for (const Piece& p : pieces) {
      if (p.row != row) continue;
      // Screen columns start at 1 and string positions at 0: column 35 is position 34.
      std::size_t at = static_cast<std::size_t>(p.col - 1);
      // Each replacement puts in as many characters as it takes out, so the three strings keep the
      // width of the screen.
      text.replace(at, p.text.size(), p.text);
      fg.replace(at, p.text.size(), std::string(p.text.size(), p.fg));
      bg.replace(at, p.text.size(), std::string(p.text.size(), p.bg));
    }
    EXPECT_EQ(screen.text(row, 1, Screen::kCols), text) << "row " << row;
    EXPECT_EQ(foregrounds(screen, row), fg) << "row " << row;
    EXPECT_EQ(backgrounds(screen, row), bg) << "row " << row;
  }
}

TEST(MainMenu, DrawnToTheCellAndDeafToEveryKeyButF1ToF4) {
  TestTool t;
  // Nine keys that must do nothing, then F4, without which the key loop would not return.
  for (Key key : {Key::character('a'), Key::character('7'), Key::character(kEnter),
                  Key::character(kEscape), Key::of(SpecialKey::cursor_up),
                  Key::of(SpecialKey::cursor_down), Key::function(5), Key::function(10),
                  Key::of(SpecialKey::other), Key::function(4)}) {
    t.keyboard.press(key);
  }
  EXPECT_EQ(main_menu(t.tool), ToolNext::quit);
  // One snapshot for each wait. The last nine show the screen after one to nine ignored keys, so
  // comparing them all with the same picture proves that none of those keys changed it.
  ASSERT_EQ(t.keyboard.shots().size(), 10u);
  for (const Screen& shot : t.keyboard.shots()) expect_screen(shot, kMenu);
  EXPECT_EQ(t.beeps.beeps, 0);
}

TEST(MainMenu, F2WithoutAnyConfigurationBeepsAndShowsTheNoticeOnce) {
  TestTool t;
  t.keyboard.press(Key::function(2));
  // The call returns without drawing the notice itself; it only leaves it pending in the tool, and
  // the draw below brings it out.
  EXPECT_EQ(main_menu(t.tool), ToolNext::menu);
  EXPECT_EQ(t.beeps.beeps, 1);

  draw_main_menu(t.tool);
  std::vector<Piece> with_notice = kMenu;
  with_notice.push_back(kCreateFirst);
  expect_screen(t.screen, with_notice);

  // The second drawing must be back to the plain menu, which shows that the first one used the
  // notice up.
  draw_main_menu(t.tool);
  expect_screen(t.screen, kMenu);
}

TEST(MainMenu, F2OpensTheAreaListWhenEitherFileIsThere) {
  for (const char* present : {"AREACFG.CFG", "DROMLEX.CFG"}) {
    TestTool t;
    // The content is not a valid configuration and need not be: the menu only tries to open the
    // file. With one file present at a time, each half of the test for F2 is proved alone.
    t.dir.write(present, "X\r\n");
    t.keyboard.press(Key::function(2));
    EXPECT_EQ(main_menu(t.tool), ToolNext::area_list) << present;
    EXPECT_EQ(t.beeps.beeps, 0);
  }
}

TEST(MainMenu, EachLiveKeyLeadsToItsScreen) {
  // F2 is left out because its result depends on the files present; the two tests above cover it.
  const std::vector<std::pair<int, ToolNext>> cases = {
      {1, ToolNext::settings_editor}, {3, ToolNext::dos_shell}, {4, ToolNext::quit}};
  for (const auto& [f, next] : cases) {
    TestTool t;
    t.keyboard.press(Key::function(f));
    EXPECT_EQ(main_menu(t.tool), next) << "F" << f;
  }
}

TEST(Dromcfg, F4InTheMenuSaysFarewellAndEndsWithStatusZero) {
  TestTool t;
  t.keyboard.press(Key::function(4));
  EXPECT_EQ(run_dromcfg(t.tool), 0);
  // The text has 25 characters; reading 30 also checks that five blanks follow it.
  EXPECT_EQ(t.screen.text(1, 1, 30), "Thanks for using Dromlex!     ");
  EXPECT_EQ(foregrounds(t.screen, 1, 1, 5), "77777");
  // Opening the menu and leaving it again must not create files in the working directory.
  EXPECT_TRUE(std::filesystem::is_empty(t.dir.path()));
}

TEST(Dromcfg, TheEndOfTheKeyboardInputEndsTheRun) {
  TestTool t;
  // No key is queued, so the first wait of the menu fails. The exception has to come out of
  // run_dromcfg instead of being turned into an exit status or leaving the loop spinning.
  EXPECT_THROW(run_dromcfg(t.tool), std::runtime_error);
}

}  // namespace
}  // namespace dromlex
