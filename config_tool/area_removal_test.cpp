/*
 * Runs the remove dialogue on files in a temporary directory with a scripted keyboard, then checks
 * the file's bytes, the screen and the notices. The keyboard stores the screen as it stood at each
 * wait, so shots()[n] shows what the sysop saw before key n, counted from 0. Row numbers in the
 * tests follow from the layout: an entry takes a blank line, its items, a blank line and the
 * question, which is six rows with three items and seven with four.
 */
#include "config_tool/area_removal.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "config_tool/area_testing.h"
#include "config_tool/config_file.h"
#include "config_tool/tool_testing.h"

namespace dromlex {
namespace {

bool exists(const TestTool& t, const char* name) { return std::filesystem::exists(t.dir.file(name)); }

TEST(RemoveDialogue, ShowsEachEntryAndItsAnswerBelowTheLastOne) {
  TestTool t;
  t.dir.write("DROMLEX.CFG", settings_part("Y") + crlf({"NODELIST", "12", "SYSOP", "D:\\NODELIST", "NEWS", "", "",
                                                         "D:\\NEWS"}));
  // Five keys make five shots: x, F1 and Enter leave the first question open, y answers it, and
  // shots[4] is taken at the question for NEWS, before N is read.
  t.keyboard.type("x").press(Key::function(1)).press(Key::character(kEnter)).type("y").type("N");
  EXPECT_EQ(remove_areas(t.tool), ToolNext::menu);
  const std::vector<Screen>& shots = t.keyboard.shots();
  ASSERT_EQ(shots.size(), 5u);
  // Keys other than Y and N are neither taken nor shown.
  for (int n = 1; n <= 3; ++n) EXPECT_EQ(rows_of(shots[n]), rows_of(shots[0])) << n;
  // Row 1 is the blank line above NODELIST, so its four items fill rows 2 to 5 and its question
  // row 7. The colour strings hold the foreground as a hexadecimal digit: 14 is e, 12 is c, 15 is
  // f. The typed y is echoed as Y.
  expect_screen(shots[4],
                {
                    {2, "NODELIST", "eeeeeeee"},
                    {3, "12", "ee"},
                    {4, "SYSOP", "eeeee"},
                    {5, "D:\\NODELIST", "eeeeeeeeeee"},
                    {7, "Delete this Entry (Y/N)? Y", "cccccccccccccccccccccccccf"},
                    {9, "NEWS", "eeee"},
                    {12, "D:\\NEWS", "eeeeeee"},
                    {14, "Delete this Entry (Y/N)? ", "ccccccccccccccccccccccccc"},
                },
                'e');
  // NEWS keeps its two empty items as empty lines; without them its directory would be read as the
  // second item.
  EXPECT_EQ(t.dir.read("DROMLEX.CFG"), settings_part("Y") + crlf({"NEWS", "", "", "D:\\NEWS"}));
  // The loop loads each entry into area_values, so NEWS would still stand there if it were not
  // emptied after the last question.
  EXPECT_EQ(t.tool.area_values.area_tag, "");
  EXPECT_EQ(t.tool.area_values.area_dir, "");
  EXPECT_FALSE(t.tool.notices.nothing_to_remove || t.tool.notices.create_first);
}

TEST(RemoveDialogue, KeepsTheEntriesAnsweredNInTheirOrder) {
  const std::vector<std::string> three = {"A", "1", "D:\\A", "B", "", "D:\\B", "C", "3", "D:\\C"};
  const std::vector<std::string> four = {"A", "1", "X", "D:\\A", "B", "", "", "D:\\B", "C", "3", "Z", "D:\\C"};
  struct Case {
    const char* uploader_switch;
    std::string answers;
    std::string kept;  // the entries left, by tag
  };
  // Both entry shapes are tried with all entries kept, all deleted and a mix of the two.
  for (const Case& c : {Case{"N", "nnn", "ABC"}, Case{"N", "yyy", ""}, Case{"N", "yny", "B"}, Case{"Y", "NNN", "ABC"},
                        Case{"Y", "YYY", ""}, Case{"Y", "nyn", "AC"}}) {
    TestTool t;
    const bool with_uploader = std::string(c.uploader_switch) == "Y";
    const std::vector<std::string>& items = with_uploader ? four : three;
    const std::size_t size = with_uploader ? 4 : 3;
    std::string list, kept;
    for (std::size_t n = 0; n < items.size(); ++n) {
      list += items[n] + "\r\n";
      // n - n % size is the index of the tag that opens the item's entry: with three items each, n
      // = 5 gives 5 - 2 = 3, the B. An item is expected in the file when its entry's tag is in
      // c.kept.
      if (c.kept.find(items[n - n % size]) != std::string::npos) kept += items[n] + "\r\n";
    }
    t.dir.write("DROMLEX.CFG", settings_part(c.uploader_switch) + list);
    t.keyboard.type(c.answers);
    EXPECT_EQ(remove_areas(t.tool), ToolNext::menu);
    EXPECT_EQ(t.dir.read("DROMLEX.CFG"), settings_part(c.uploader_switch) + kept) << c.answers;
    EXPECT_FALSE(exists(t, "AREACFG.CFG"));
    EXPECT_FALSE(exists(t, "TICTEMP.CFG"));
    // Even yyy, which empties the list, sets no notice, since remove_areas tests the entries it
    // read and not those it kept.
    EXPECT_FALSE(t.tool.notices.nothing_to_remove);
  }
}

TEST(RemoveDialogue, TheListScrollsUpTheScreen) {
  TestTool t;
  std::string list;
  for (char tag = 'A'; tag <= 'F'; ++tag) list += crlf({std::string(1, tag), "1", "D:\\" + std::string(1, tag)});
  t.dir.write("DROMLEX.CFG", settings_part("N") + list);
  t.keyboard.type("nnnnnn");
  remove_areas(t.tool);
  const Screen& last = t.keyboard.shots().back();
  EXPECT_EQ(last.text(25, 1, 26), "Delete this Entry (Y/N)?  ");
  EXPECT_EQ(last.text(21, 1, 2), "F ");
  EXPECT_EQ(last.text(19, 1, 26), "Delete this Entry (Y/N)? N");
}

// The settings part is kept line for line as it stands: the processor's
// trailing-backslash removal and blanks around values never reach it.
TEST(RemoveDialogue, LeavesTheSettingsPartAsItStands) {
  TestTool t;
  // The N after the scanner's path is the uploader switch, so the entry below has three items. The
  // separator of five dashes must survive as well, because the part is compared byte for byte.
  const std::string part = crlf({"1", "COPY", "TBAV", "C:\\TBAV\\", "N", "Y", "N", "  N  ", "C:\\ARC\\", "C:\\IN", "N",
                                 "-----"});
  t.dir.write("DROMLEX.CFG", part + crlf({"A", "1", "D:\\A"}));
  t.keyboard.type("y");
  remove_areas(t.tool);
  EXPECT_EQ(t.dir.read("DROMLEX.CFG"), part);
}

// A hand-written lower-case scanner name still brings the scanner path
// line with it, as dromlex reads the file, so the switch after it is Y.
TEST(RemoveDialogue, ReadsEntriesInTheShapeDromlexReadsThem) {
  TestTool t;
  const std::string part = crlf({"1", "COPY", "tbav", "C:\\TBAV", "Y", "Y", "N", "N", "C:\\ARC", "C:\\IN", "N", "---"});
  // With the switch read as Y, the eight items form two entries, one for each key typed. Taken in
  // threes they would form A, 1, SYSOP and then D:\A, B, 2, and the answers would fall on the
  // wrong items.
  t.dir.write("DROMLEX.CFG", part + crlf({"A", "1", "SYSOP", "D:\\A", "B", "2", "SYSOP", "D:\\B"}));
  t.keyboard.type("yn");
  remove_areas(t.tool);
  EXPECT_EQ(t.dir.read("DROMLEX.CFG"), part + crlf({"B", "2", "SYSOP", "D:\\B"}));
}

TEST(RemoveDialogue, AnEntryCutShortIsOfferedWithItsMissingItemsEmpty) {
  for (const char* answer : {"n", "y"}) {
    TestTool t;
    // The second entry has two of its four items, and its last line has no line end.
    t.dir.write("DROMLEX.CFG", settings_part("Y") + crlf({"A", "1", "X", "D:\\A"}) + "CUT\r\n5");
    t.keyboard.type("n").type(answer);
    remove_areas(t.tool);
    const Screen& asked = t.keyboard.shots().back();
    // A's question is on row 7, so CUT stands on row 9, the two missing items take rows 11 and 12,
    // and the next question comes on row 14.
    EXPECT_EQ(asked.text(9, 1, 4), "CUT ");
    EXPECT_EQ(asked.text(10, 1, 2), "5 ");
    EXPECT_EQ(asked.text(11, 1, 80), std::string(80, ' '));
    EXPECT_EQ(asked.text(14, 1, 25), "Delete this Entry (Y/N)? ");
    // A kept entry goes back with the two items it had, not padded to four, and its last line
    // gains a CR LF.
    const std::string kept = std::string(answer) == "n" ? crlf({"CUT", "5"}) : "";
    EXPECT_EQ(t.dir.read("DROMLEX.CFG"), settings_part("Y") + crlf({"A", "1", "X", "D:\\A"}) + kept) << answer;
  }
}

TEST(RemoveDialogue, NothingToRemove) {
  struct Case {
    const char* what;
    std::string file;
  };
  // The five characters cut off are the separator's three dashes and its CR LF.
  const std::string no_separator = settings_part("N").substr(0, settings_part("N").size() - 5);
  for (const Case& c : {Case{"empty list", settings_part("N")}, Case{"no separator", no_separator},
                        Case{"no separator, an entry", no_separator + crlf({"A", "1", "D:\\A"})}}) {
    TestTool t;
    t.dir.write("DROMLEX.CFG", c.file);
    // A value left by another form has to be gone even when no question is asked.
    t.tool.area_values.area_dir = "D:\\LEFT_IN_THE_ADD_FORM";
    EXPECT_EQ(remove_areas(t.tool), ToolNext::menu) << c.what;
    EXPECT_EQ(t.tool.area_values.area_dir, "") << c.what;
    EXPECT_TRUE(t.keyboard.shots().empty()) << c.what;
    EXPECT_TRUE(t.tool.notices.nothing_to_remove) << c.what;
    EXPECT_FALSE(t.tool.notices.create_first) << c.what;
    EXPECT_EQ(t.dir.read("DROMLEX.CFG"), c.file) << c.what;
    // remove_areas clears the screen before it reads the list, and prints nothing when there is no
    // entry to show.
    EXPECT_EQ(rows_of(t.screen), std::vector<std::string>(25, std::string(80, ' '))) << c.what;
  }
}

// The notice follows from the entries read, not from an empty last tag.
TEST(RemoveDialogue, AnEmptyLastTagIsNoNotice) {
  TestTool t;
  t.dir.write("DROMLEX.CFG", settings_part("N") + crlf({"", "1", "D:\\A"}));
  t.keyboard.type("n");
  remove_areas(t.tool);
  EXPECT_FALSE(t.tool.notices.nothing_to_remove);
  // The empty tag has to be written back as an empty line, or the next read would take 1 for the
  // tag.
  EXPECT_EQ(t.dir.read("DROMLEX.CFG"), settings_part("N") + crlf({"", "1", "D:\\A"}));
}

TEST(RemoveDialogue, AnUnreadableConfigurationChangesNothing) {
  // The cast gives both elements the type const char*, as the braced list must deduce a single
  // type. nullptr means no file at all; the other text ends after four lines of the settings part.
  for (const char* file : {static_cast<const char*>(nullptr), "1\r\nCOPY\r\nNONE\r\nY\r\n"}) {
    TestTool t;
    if (file) t.dir.write("DROMLEX.CFG", file);
    t.dir.write("AREACFG.CFG", "WAITING\r\n");
    EXPECT_EQ(remove_areas(t.tool), ToolNext::menu);
    EXPECT_TRUE(t.tool.notices.create_first);
    EXPECT_EQ(t.beeps.beeps, 1);
    // A failed read returns before the write step, so the waiting entries are untouched.
    EXPECT_EQ(t.dir.read("AREACFG.CFG"), "WAITING\r\n");
    if (file) {
      EXPECT_EQ(t.dir.read("DROMLEX.CFG"), file);
    }
  }
}

// Entries that wait in AREACFG.CFG to be added are offered after the list,
// and those answered N join it; a copy of an entry the list holds (left by
// a settings form that was killed) is not offered again.
TEST(RemoveDialogue, OffersTheEntriesWaitingToBeAddedAfterTheList) {
  TestTool t;
  t.dir.write("DROMLEX.CFG", settings_part("N") + crlf({"A", "1", "D:\\A", "B", "2", "D:\\B"}));
  // A and B match entries of the list, so NEW alone is offered from here, as the third question.
  t.dir.write("AREACFG.CFG", crlf({"A", "1", "D:\\A", "NEW", "3", "D:\\NEW", "B", "2", "D:\\B"}));
  t.keyboard.type("nyn");
  EXPECT_EQ(remove_areas(t.tool), ToolNext::menu);
  EXPECT_TRUE(t.keyboard.used_up());
  EXPECT_EQ(t.keyboard.shots().at(2).text(14, 1, 4), "NEW ");
  // B was answered y and its waiting copy does not join the list either; with AREACFG.CFG deleted,
  // that copy cannot turn up in a later run.
  EXPECT_EQ(t.dir.read("DROMLEX.CFG"), settings_part("N") + crlf({"A", "1", "D:\\A", "NEW", "3", "D:\\NEW"}));
  EXPECT_FALSE(exists(t, "AREACFG.CFG"));
}

TEST(RemoveDialogue, ARefusedWriteLosesNoEntry) {
  TestTool t;
  const std::string file = settings_part("N") + crlf({"A", "1", "D:\\A", "B", "2", "D:\\B"});
  t.dir.write("DROMLEX.CFG", file);
  t.dir.write("AREACFG.CFG", "WAITING\r\n");  // an entry to be added, cut short
  t.fs.refuse("DROMLEX.CFG");
  // Three answers, WAITING being offered with its two missing items empty, and then the key that
  // closes the failure message.
  t.keyboard.type("ynn").press(Key::character(' '));
  EXPECT_EQ(remove_areas(t.tool), ToolNext::menu);
  EXPECT_TRUE(t.keyboard.used_up());
  // Three blocks of six rows end on row 18; show_write_failure puts an empty line on row 19 and
  // the description on row 20.
  EXPECT_EQ(t.keyboard.shots().back().text(20, 1, 10), "Disk full ");
  EXPECT_EQ(foregrounds(t.keyboard.shots().back(), 20, 1, 9), "ccccccccc");
  EXPECT_EQ(t.beeps.beeps, 1);
  EXPECT_EQ(t.dir.read("DROMLEX.CFG"), file);
  EXPECT_EQ(t.dir.read("AREACFG.CFG"), "WAITING\r\n");
}

TEST(RemoveDialogue, ABoardThatADromlexRunHoldsIsLeftAlone) {
  TestTool t;
  FakeLock busy(true);
  t.tool.board_lock = &busy;
  const std::string file = settings_part("N") + crlf({"A", "1", "D:\\A"});
  t.dir.write("DROMLEX.CFG", file);
  // The y would delete A, but the lock is refused and the write ends in a DosError; Enter closes
  // its message.
  t.keyboard.type("y").press(Key::character(kEnter));
  remove_areas(t.tool);
  // One block of six rows and an empty line put the message on row 8. A find result of 0 means
  // that the row starts with it, whatever blanks follow.
  EXPECT_EQ(t.keyboard.shots().back().text(8, 1, 80).find(kBoardBusy), 0u);
  EXPECT_EQ(t.dir.read("DROMLEX.CFG"), file);
}

}  // namespace
}  // namespace dromlex
