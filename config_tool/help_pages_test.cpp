/*
 * Checks the help pages cell by cell, and checks that whichever key is pressed closes a page and
 * is the only one consumed. Most tests go through one path: a key is queued, the page is shown,
 * and the snapshot taken while the page waited is compared with the expected rows and colours. The
 * live screen cannot be used for that, because a page has cleared it again by the time the call
 * returns. The mapping from form line to page is tested both as numbers and by comparing the texts
 * that appear.
 */
#include "config_tool/help_pages.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "config_tool/tool_testing.h"

namespace dromlex {
namespace {

class HelpPagesTest : public ::testing::Test {
 protected:
  // Shows a page through `show` with one key waiting and hands back the
  // screen as it stood while the page waited for that key.
  template <typename Show>
  Screen page_shown_by(Show show) {
    // The snapshots pile up over the life of the fixture, and one test shows 21 pages on the same
    // keyboard. Only the growth by one proves that this page waited exactly once.
    std::size_t waits_before = keyboard.shots().size();
    keyboard.press(Key::character(kEnter));
    show();
    EXPECT_TRUE(keyboard.used_up());
    EXPECT_EQ(keyboard.shots().size(), waits_before + 1);
    // EXPECT failures do not stop the helper, so a page that never waited still reaches this line.
    // The blank screen keeps back() from being called on an empty vector, and the comparison that
    // follows then fails in the ordinary way.
    return keyboard.shots().empty() ? Screen() : keyboard.shots().back();
  }

  // The page's cells; blanks are green (2), the colour the page is cleared
  // in, and every background is black.
  static void expect_page(const Screen& shown, const std::vector<ExpectedRow>& rows) {
    // The '2' covers the cells for which a row gives no colours of its own. A row with a colour
    // string is compared against that string, blanks included.
    expect_screen(shown, rows, '2');
    for (int row = 1; row <= Screen::kRows; ++row) {
      EXPECT_EQ(backgrounds(shown, row), std::string(Screen::kCols, '0')) << "row " << row;
    }
  }

  // Must stay the first member: the references below bind to parts of it, and members are
  // initialised in the order of their declaration.
  TestTool test;
  Screen& screen = test.screen;
  SnapshotKeyboard& keyboard = test.keyboard;
  Tool& tool = test.tool;
};

// Row 20 changes colour within the blanks ahead of the prompt, not at its first asterisk, so the
// expected string pins where the page switches colour as well as what it prints.
TEST_F(HelpPagesTest, HelpOnHelpPage) {
  expect_page(page_shown_by([&] { show_help_on_help(tool); }),
              {
                  {2, "     Setting up a configuration file has never been easier than when using"},
                  {3, "    DROMCFG.EXE.   DROMCFG.EXE will give you the oppertunity to painlessly"},
                  {4, "    setup the configuration file needed by Dromlex, -or- you can use it to"},
                  {5, "    edit a previously created DROMLEX.CFG file.   Although the DROMLEX.CFG"},
                  {6, "    file can be edited from inside your favorite text-editor,  DROMCFG.EXE"},
                  {7, "    can be used to edit the .CFG file by those of you who prefer to."},
                  {8, "     Just use your Cursor Up and Cursor Down key to highlight the line you"},
                  {9, "    would like to edit, then,  hit the enter key to edit that line.   Once"},
                  {10, "    you've entered the information  you'd like on that line,  just hit the"},
                  {11, "    enter key once more  to save  the change.   Then use  your Cursor keys"},
                  {12, "    again as above, to highlight the next line you'd like to edit,  and so"},
                  {13, "    on."},
                  {14, "     Just as with this Help file,  there is a Help file that describes the"},
                  {15, "    purpose of each line,  and what  you can enter  on these lines.   Each"},
                  {16, "    Help file is  accessible while you are  sitting on a highlighted line,"},
                  {17, "    and -not- while you are sitting at an input prompt.   If you need help"},
                  {18, "    with that particular line and you are sitting at an input prompt, just"},
                  {19, "    hit the enter key to back out of the input prompt, then hit  `F1'  for"},
                  {20, "    help in that area.                       ***** Any key continues *****",
                   "2222222222222222222222eeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeee"},
              });
}

// Row 13 carries three colours: green up to the end of the sentence, light red for "Use: " and
// bright white from the first answer on. In row 14 only the nine blanks of the left margin are
// green; the blanks between them and the prompt already have the prompt's colour.
TEST_F(HelpPagesTest, VirusScanPageWithItsAnswersAndPromptOnTheirOwnColours) {
  expect_page(page_shown_by([&] { show_help(tool, 3); }),
              {
                  {8, "          Dromlex will call one of two virus scanners,  if enabled,  to"},
                  {9, "         perform a scan of all  incoming compressed files for  viruses."},
                  {10, "         The two  scanners  supported  by Dromlex  are  TBScan.Exe  and"},
                  {11, "         F-Prot.Exe. TBAV enables virus scanning with TBScan.Exe. FPROT"},
                  {12, "         enables virus  scanning with F-Prot.Exe.   NONE disables virus"},
                  {13, "         scanning all together. Use: TBAV, FPROT, or NONE.",
                   "22222222222222222222222222222222cccccffffffffffffffffffffffffffffffffff"},
                  {14, "                           *** Any key continues ***",
                   "222222222eeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeee"},
              });
}

TEST_F(HelpPagesTest, SecondUtilityNameLineShowsTheUtilityNamePage) {
  expect_page(page_shown_by([&] { show_help(tool, 20); }),
              {
                  {11, "         This is where you put the name of your External Utility.   You"},
                  {12, "        should specify the full FILENAME + the EXTENSION  on this line."},
                  {13, "        (i.e., RAFILE.EXE)          *** Any key continues ***",
                   "22222222222222222222222222eeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeee"},
              });
}

TEST_F(HelpPagesTest, EachLineShowsItsPageAndTheSecondUtilitySharesTheFirstOnesPages) {
  const int expected_page[22] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11,
                                 12, 13, 14, 15, 16, 17, 14, 15, 16, 17};
  for (int line = 1; line <= 21; ++line) EXPECT_EQ(help_page_for_line(line), expected_page[line]) << line;
  // 0 and 22 are the nearest numbers outside the range, so a bound that is off by one shows up
  // here.
  EXPECT_THROW(help_page_for_line(0), std::out_of_range);
  EXPECT_THROW(help_page_for_line(22), std::out_of_range);

  // Every page is a page of its own, and the pages of lines 18-21 are those of 14-17.
  std::vector<std::vector<std::string>> pages;
  // The page of a line is stored at index line - 1, which the index arithmetic below relies on.
  for (int line = 1; line <= 21; ++line) pages.push_back(rows_of(page_shown_by([&] { show_help(tool, line); })));
  // Compares each pair among the first 17 pages once. Two lines wired to the same text would pass
  // the number checks above but fail here.
  for (int a = 0; a < 17; ++a) {
    for (int b = a + 1; b < 17; ++b) EXPECT_NE(pages[a], pages[b]) << "lines " << a + 1 << " and " << b + 1;
  }
  for (int line = 18; line <= 21; ++line) EXPECT_EQ(pages[line - 1], pages[line - 5]) << "line " << line;
}

TEST_F(HelpPagesTest, AnyKeyClosesThePageAndOnlyThatKeyIsTaken) {
  // F1 and F3 are included because they open help in the form; on a page they must close it like
  // the others and not open another one.
  const Key closing_keys[] = {Key::character(kEnter), Key::character('y'), Key::function(1),
                              Key::function(3),       Key::function(4),     Key::of(SpecialKey::cursor_up),
                              Key::of(SpecialKey::cursor_down), Key::of(SpecialKey::other)};
  for (const Key& key : closing_keys) {
    // A new keyboard for each key starts with no snapshots, so the count below can be an absolute
    // 1. The tool built on it still draws on the fixture's screen.
    SnapshotKeyboard keys{screen};
    keys.press(key).press(Key::character('z'));
    Tool help_tool{test.fs, test.shell, screen, keys};
    show_help_on_help(help_tool);
    // Has to come before the wait() below, since that call is a wait too and would add to the
    // count.
    EXPECT_EQ(keys.shots().size(), 1u) << key_name(key);
    // The 'z' queued behind the closing key must still be there; a page that read two keys would
    // have swallowed it.
    EXPECT_EQ(keys.wait(), Key::character('z')) << key_name(key);
    EXPECT_EQ(rows_of(screen), std::vector<std::string>(Screen::kRows, std::string(Screen::kCols, ' ')))
        << key_name(key);
  }
}

}  // namespace
}  // namespace dromlex
