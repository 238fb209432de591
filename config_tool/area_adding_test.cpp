/*
 * Plays queued keys into the add dialogue and checks what it leaves behind: screens, area values,
 * beeps, menu notices, and the files DROMLEX.CFG and AREACFG.CFG in a test directory. The keys are
 * queued first; add_areas() then runs until it returns or the keys are used up. A shot of the
 * screen is kept at each wait for a key, so shot n shows the screen after n keys. The area values
 * live in the tool and not in the form, so a second run in the same test sees what the first one
 * left.
 */
#include "config_tool/area_adding.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "config_tool/area_testing.h"
#include "config_tool/tool_testing.h"

namespace dromlex {
namespace {

const Key kDown = Key::of(SpecialKey::cursor_down);
const Key kUp = Key::of(SpecialKey::cursor_up);
const Key kEnterKey = Key::character(kEnter);

// The label rows of the four fields.
constexpr int kTagRow = 1, kNumberRow = 7, kUploaderRow = 14, kDirectoryRow = 19;

// The row of the one label drawn in the current field's colour (13); 0
// when there is none or more than one.
int current_field_row(const Screen& screen) {
  // A move must repaint the label it leaves as well as the one it reaches. A label left in colour
  // 13 makes a second match and gives 0, which is no field's row, so the comparison fails.
  int current = 0;
  for (int row : {kTagRow, kNumberRow, kUploaderRow, kDirectoryRow}) {
    if (screen.cell(row, 1).foreground != 13) continue;
    if (current != 0) return 0;
    current = row;
  }
  return current;
}

class AddFormTest : public ::testing::Test {
 protected:
  // Enter, the text, Enter: one field entry.
  void enter(std::string_view text) { t.keyboard.press(kEnterKey).type(text).press(kEnterKey); }
  // True when the dialogue was still waiting after the last queued key, that is, when it did not
  // go back to the menu. Tests that expect the form to stay open assert this before they read the
  // last shot.
  bool runs_out() {
    return runs_out_of_keys(t.keyboard, [&] { add_areas(t.tool); });
  }
  const Screen& last_shot() { return t.keyboard.shots().back(); }
  bool exists(const char* name) { return std::filesystem::exists(t.dir.file(name)); }

  TestTool t;
};

TEST_F(AddFormTest, EmptyFormWithTheTagFieldCurrent) {
  t.dir.write("DROMLEX.CFG", settings_part("Y"));
  ASSERT_TRUE(runs_out());
  // The second string gives one hex digit of colour per column: d is the current label, 7 the
  // help, e the key line. The blanks before a help line are b because draw() clears the screen in
  // light cyan and prints the help from column 3 or 2.
  expect_screen(last_shot(),
                {
                    {1, "Area Tag Name:", "ddddddddddddddd"},
                    {2, "  Enter the AREA_TAG_NAME here as it's seen in the .TIC file.  The information",
                     "bb7777777777777777777777777777777777777777777777777777777777777777777777777777"},
                    {3, " you need to enter here can be found in the `Area' line of the .TIC.  Be sure",
                     "b7777777777777777777777777777777777777777777777777777777777777777777777777777"},
                    {4, " not to leave any blanks between words.  Use `_' instead.",
                     "b77777777777777777777777777777777777777777777777777777777"},
                    {7, "RA File DataBase Number:"},
                    {8, "  Enter the number here that corresponds to this file area in your RA file",
                     "bb777777777777777777777777777777777777777777777777777777777777777777777777"},
                    {9, " database.  If this is an area you wish Dromlex to move/copy files to, but",
                     "b7777777777777777777777777777777777777777777777777777777777777777777777777"},
                    {10, " you don't want these files uploaded to your file database, then leave this",
                     "b77777777777777777777777777777777777777777777777777777777777777777777777777"},
                    {11, " line blank.", "b77777777777"},
                    {14, "Uploaded By:"},
                    {15, "  Who uploaded files to this area?  Only available if you answered `Y' earlier",
                     "bb7777777777777777777777777777777777777777777777777777777777777777777777777777"},
                    {16, " to the Uploaded By question in the main configuration section. Use no blanks",
                     "b7777777777777777777777777777777777777777777777777777777777777777777777777777"},
                    {17, " between words.  Use `_' instead.", "b77777777777777777777777777777777"},
                    {19, "This File Area's Directory:"},
                    {20, "  This is the FULL Drive:\\Directory Dromlex should move/copy files to for this",
                     "bb7777777777777777777777777777777777777777777777777777777777777777777777777777"},
                    {21, " area.", "b77777"},
                    {23, "Cursor Up or Down               Enter to Edit                   F1 to Quit",
                     "eeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeee"},
                },
                'b');
}

// The uploader field is visited only when DROMLEX.CFG stores uploaders;
// cursor up is not live on the tag, cursor down not on the directory.
TEST(AddFormMoves, FollowTheUploaderSwitch) {
  struct Case {
    const char* uploader_switch;
    std::vector<Key> keys;
    int current_row;
  };
  // The second step down reads the switch from DROMLEX.CFG: Y leads to row 14, N passes on to row
  // 19, and a lower-case y counts as no. A fourth step down finds nothing below the directory, and
  // the last case shows that keys without a meaning leave the field where it is.
  const Case cases[] = {
      {"Y", {kDown}, kNumberRow},
      {"Y", {kUp}, kTagRow},
      {"Y", {kDown, kUp}, kTagRow},
      {"Y", {kDown, kDown}, kUploaderRow},
      {"N", {kDown, kDown}, kDirectoryRow},
      {"y", {kDown, kDown}, kDirectoryRow},
      {"Y", {kDown, kDown, kDown}, kDirectoryRow},
      {"Y", {kDown, kDown, kDown, kDown}, kDirectoryRow},
      {"Y", {kDown, kDown, kUp}, kNumberRow},
      {"Y", {kDown, kDown, kDown, kUp}, kUploaderRow},
      {"N", {kDown, kDown, kUp}, kNumberRow},
      {"Y", {kDown, Key::function(5), Key::character('x'), Key::of(SpecialKey::other)}, kNumberRow},
  };
  for (const Case& c : cases) {
    TestTool t;
    t.dir.write("DROMLEX.CFG", settings_part(c.uploader_switch));
    for (Key key : c.keys) t.keyboard.press(key);
    ASSERT_TRUE(runs_out_of_keys(t.keyboard, [&] { add_areas(t.tool); }));
    EXPECT_EQ(current_field_row(t.keyboard.shots().back()), c.current_row)
        << c.uploader_switch << " after " << c.keys.size() << " keys, last " << key_name(c.keys.back());
  }
}

// A hand-written lower-case scanner name still brings the scanner path
// line with it, as dromlex reads the file: the next line is the switch.
TEST_F(AddFormTest, UploaderSwitchIsReadAsDromlexReadsIt) {
  // After the name tbav the fourth line is its path and the fifth the switch. A reader that missed
  // the name would take C:\TBAV for the switch, find no Y and go to row 19 instead of 14.
  t.dir.write("DROMLEX.CFG", crlf({"1", "COPY", "tbav", "C:\\TBAV", "Y", "Y", "N", "N", "C:\\ARC", "C:\\IN", "N", "---"}));
  t.keyboard.press(kDown).press(kDown);
  ASSERT_TRUE(runs_out());
  EXPECT_EQ(current_field_row(last_shot()), kUploaderRow);
}

TEST(AddForm, ConfirmedEntriesAreCollectedThenAppendedInOrder) {
  for (const char* uploader_switch : {"Y", "N"}) {
    SCOPED_TRACE(uploader_switch);
    TestTool f;
    bool with_uploader = std::string(uploader_switch) == "Y";
    // An area entry is four lines with an uploader and three without, so the old entry is written
    // to match the switch.
    const std::string old_file = settings_part(uploader_switch) + (with_uploader ? crlf({"OLD", "1", "SYSOP", "D:\\OLD"})
                                                                                  : crlf({"OLD", "1", "D:\\OLD"}));
    f.dir.write("DROMLEX.CFG", old_file);
    auto enter_in = [&](std::string_view text) { f.keyboard.press(kEnterKey).type(text).press(kEnterKey); };
    // First entry: every field typed in lower case.
    enter_in("nodelist");
    f.keyboard.press(kDown);
    enter_in("12");
    f.keyboard.press(kDown);
    if (with_uploader) {
      enter_in("Joe_sysop");
      f.keyboard.press(kDown);
    }
    enter_in("d:\\files\\nodelist");
    // The directory's closing Enter brings up the question by itself, and a lower-case y answers
    // it as well as Y does. The values then go to AREACFG.CFG and the form is emptied.
    f.keyboard.type("y");
    // Second entry: only a tag and a directory, confirmed from the tag with F1.
    enter_in("fidonews");
    f.keyboard.press(kDown).press(kDown);
    if (with_uploader) f.keyboard.press(kDown);
    enter_in("d:\\news");
    f.keyboard.type("Y");
    // The Y before this emptied the tag, so F1 goes straight to the appending. With a tag still
    // there it would ask the question first.
    f.keyboard.press(Key::function(1));
    EXPECT_EQ(add_areas(f.tool), ToolNext::menu);

    // The question after the first directory, the typed values on the form.
    const std::vector<Screen>& shots = f.keyboard.shots();
    // The first shot with the question was taken while the dialogue waited for the `y`, so the one
    // after it shows the form as that answer left it.
    auto question = std::find_if(shots.begin(), shots.end(),
                                 [](const Screen& s) { return s.text(12, 24, 32) == "Are these entries correct (Y/N)?"; });
    ASSERT_NE(question, shots.end());
    EXPECT_EQ(foregrounds(*question, 12, 24, 32), std::string(32, 'c'));
    EXPECT_EQ(question->text(1, 16, 10), "NODELIST  ");
    EXPECT_EQ(question->text(7, 26, 4), "12  ");
    if (with_uploader) {
      EXPECT_EQ(question->text(14, 14, 10), "Joe_sysop ");
    }
    EXPECT_EQ(question->text(19, 29, 18), "D:\\FILES\\NODELIST ");
    EXPECT_EQ(foregrounds(*question, 19, 29, 17), std::string(17, 'e'));
    // After Y the form is empty again, with the tag current.
    const Screen& after_yes = *(question + 1);
    EXPECT_EQ(after_yes.text(1, 16, 65), std::string(65, ' '));
    EXPECT_EQ(after_yes.text(19, 29, 52), std::string(52, ' '));
    EXPECT_EQ(current_field_row(after_yes), kTagRow);

    // The second entry has no number and no uploader, yet each leaves an empty line. The lines
    // carry no labels, so a missing one would shift the meaning of those after it.
    const std::string added = with_uploader
                                  ? crlf({"NODELIST", "12", "Joe_sysop", "D:\\FILES\\NODELIST", "FIDONEWS", "", "", "D:\\NEWS"})
                                  : crlf({"NODELIST", "12", "D:\\FILES\\NODELIST", "FIDONEWS", "", "D:\\NEWS"});
    EXPECT_EQ(f.dir.read("DROMLEX.CFG"), old_file + added);
    EXPECT_FALSE(std::filesystem::exists(f.dir.file("AREACFG.CFG")));
    EXPECT_FALSE(f.tool.notices.create_first || f.tool.notices.nothing_to_remove);
    EXPECT_EQ(f.tool.area_values.area_tag, "");
  }
}

TEST_F(AddFormTest, NoKeepsTheValuesAndOtherKeysAskAgain) {
  t.dir.write("DROMLEX.CFG", settings_part("N"));
  enter("a");
  t.keyboard.press(kDown);
  enter("7");
  t.keyboard.press(Key::function(1)).press(Key::function(4)).type("x").type("n");
  ASSERT_TRUE(runs_out());
  const std::vector<Screen>& shots = t.keyboard.shots();
  ASSERT_GE(shots.size(), 4u);
  // The last four shots belong to the waits for F4, x and n, and to the one that found no key
  // left. F4 and x are no answer, so the first three show the question.
  for (std::size_t n = shots.size() - 4; n < shots.size() - 1; ++n) {
    EXPECT_EQ(shots[n].text(12, 24, 32), "Are these entries correct (Y/N)?") << n;
  }
  EXPECT_EQ(last_shot().text(12, 1, 80), std::string(80, ' '));
  EXPECT_EQ(last_shot().text(1, 16, 2), "A ");
  EXPECT_EQ(last_shot().text(7, 26, 2), "7 ");
  EXPECT_EQ(current_field_row(last_shot()), kTagRow);
  // The question makes sure of the work file before it is answered, but N adds nothing to it.
  EXPECT_EQ(t.dir.read("AREACFG.CFG"), "");
}

TEST_F(AddFormTest, AnyOtherKeyWithAnEmptyTagFinishes) {
  const std::string file = settings_part("N") + crlf({"OLD", "1", "D:\\OLD"});
  t.dir.write("DROMLEX.CFG", file);
  enter("a");
  t.keyboard.press(Key::function(1)).type("n");
  enter("");
  t.keyboard.press(kDown).press(kDown);
  enter("d:\\x");
  // Cursor up is neither Y nor N, and with an empty tag confirm() then ends the dialogue. The work
  // file was made before the question and holds no entry, so the append leaves DROMLEX.CFG as it
  // was, still removes AREACFG.CFG and sets no notice.
  t.keyboard.press(Key::of(SpecialKey::cursor_up));
  EXPECT_EQ(add_areas(t.tool), ToolNext::menu);
  EXPECT_EQ(t.dir.read("DROMLEX.CFG"), file);
  EXPECT_FALSE(exists("AREACFG.CFG"));
  EXPECT_FALSE(t.tool.notices.nothing_to_remove || t.tool.notices.create_first);
  EXPECT_EQ(t.tool.area_values.area_dir, "D:\\X");
}

TEST_F(AddFormTest, F1OnAnEmptyFormWithNothingCollected) {
  const std::string file = settings_part("Y");
  t.dir.write("DROMLEX.CFG", file);
  // No question came before this F1, so there is no AREACFG.CFG and the append reports just that.
  // It becomes a notice for the menu, without a beep.
  t.keyboard.press(Key::function(1));
  EXPECT_EQ(add_areas(t.tool), ToolNext::menu);
  EXPECT_TRUE(t.tool.notices.nothing_to_remove);
  EXPECT_FALSE(t.tool.notices.create_first);
  EXPECT_EQ(t.dir.read("DROMLEX.CFG"), file);
  EXPECT_EQ(t.beeps.beeps, 0);
}

TEST_F(AddFormTest, UnconfirmedValuesReappearWhenTheFormOpensAgain) {
  t.dir.write("DROMLEX.CFG", settings_part("Y"));
  t.keyboard.press(kDown);
  enter("12");
  t.keyboard.press(kDown);
  enter("sysop");
  // The tag is empty, so F1 leaves without asking about the number and the uploader. They stay in
  // tool.area_values, and the second run draws them.
  t.keyboard.press(Key::function(1));
  EXPECT_EQ(add_areas(t.tool), ToolNext::menu);
  ASSERT_TRUE(runs_out());
  EXPECT_EQ(last_shot().text(7, 26, 3), "12 ");
  EXPECT_EQ(last_shot().text(14, 14, 6), "sysop ");
  EXPECT_EQ(foregrounds(last_shot(), 14, 14, 5), "eeeee");
}

// What the file could not carry back is refused with a beep, the value as
// it was; a tag stops at the 15 characters that dromlex compares; a new
// entry starts on a field blanked to the end of its row.
TEST_F(AddFormTest, EntriesTheFileCouldNotCarryAreRefused) {
  t.dir.write("DROMLEX.CFG", settings_part("N"));
  enter("abcdefghijklmnopq");  // two characters too many
  enter("x");
  enter("a,b");
  t.keyboard.press(kDown);
  enter("\"12");
  t.keyboard.press(kDown);
  enter("d:\\a,b");
  ASSERT_TRUE(runs_out());
  // Two beeps for p and q, typed past the 15th character, and one each for the refused `a,b`,
  // `"12` and `d:\a,b`.
  EXPECT_EQ(t.beeps.beeps, 2 + 3);
  EXPECT_EQ(t.tool.area_values.area_tag, "X");
  EXPECT_EQ(t.tool.area_values.ra_area_number, "");
  EXPECT_EQ(t.tool.area_values.area_dir, "");
  // The blanks show that the 15 characters of the first entry and the refused `a,b` were both
  // wiped from the row.
  EXPECT_EQ(last_shot().text(1, 16, 65), "X" + std::string(64, ' '));
  EXPECT_EQ(last_shot().text(19, 29, 52), std::string(52, ' '));
  EXPECT_EQ(current_field_row(last_shot()), kDirectoryRow);  // no question after a refused directory
  EXPECT_FALSE(exists("AREACFG.CFG"));
}

// Row 22 says why an entry was not taken, until the next entry ends: a
// character that code page 437 lacks (it beeps as it is typed), a comma.
TEST_F(AddFormTest, ARefusedEntrySaysWhyOnRow22) {
  t.dir.write("DROMLEX.CFG", settings_part("N"));
  t.keyboard.press(kEnterKey).type("nd").press(Key::of(SpecialKey::foreign_character)).press(kEnterKey);
  enter("a,b");
  enter("nodelist");
  ASSERT_TRUE(runs_out());
  const std::string not_437 = "Not taken: only characters of code page 437 can be typed";
  const std::string comma = "Not taken: DROMLEX.CFG cannot hold a comma in a value";
  const auto& shots = t.keyboard.shots();
  // The first two entries take five keys each, both Enters included, so shots 5 and 10 show the
  // form right after each refusal.
  EXPECT_EQ(shots.at(5).text(22, 1, 80), not_437 + std::string(80 - not_437.size(), ' '));
  EXPECT_EQ(foregrounds(shots.at(5), 22, 1, 10), "cccccccccc");
  EXPECT_EQ(shots.at(5).text(1, 16, 3), "   ");  // the value as it was: empty
  EXPECT_EQ(shots.at(10).text(22, 1, 80), comma + std::string(80 - comma.size(), ' '));
  EXPECT_EQ(last_shot().text(22, 1, 80), std::string(80, ' '));
  EXPECT_EQ(t.tool.area_values.area_tag, "NODELIST");
  EXPECT_EQ(t.beeps.beeps, 3);
}

TEST(AddForm, WithoutAReadableConfigurationTheMenuAsksForOneFirst) {
  struct Case {
    const char* dromlex_cfg;  // nullptr: none
    std::vector<Key> keys;
  };
  const Case cases[] = {
      {nullptr, {kDown, kDown}},                                   // the uploader field step
      {nullptr, {kEnterKey, Key::character('a'), kEnterKey, Key::function(1)}},  // the confirmation
      {"1\r\nCOPY\r\nNONE\r\n", {kDown, kDown}},                   // a settings part cut short
  };
  for (const Case& c : cases) {
    TestTool f;
    // These lines must survive each case: confirm() reads DROMLEX.CFG before it touches the work
    // file, so an unreadable configuration leaves AREACFG.CFG alone.
    f.dir.write("AREACFG.CFG", crlf({"KEPT", "1", "D:\\KEPT"}));
    if (c.dromlex_cfg) f.dir.write("DROMLEX.CFG", c.dromlex_cfg);
    for (Key key : c.keys) f.keyboard.press(key);
    EXPECT_EQ(add_areas(f.tool), ToolNext::menu);
    EXPECT_TRUE(f.tool.notices.create_first);
    EXPECT_EQ(f.beeps.beeps, 1);
    EXPECT_EQ(f.dir.read("AREACFG.CFG"), crlf({"KEPT", "1", "D:\\KEPT"}));
  }
}

// With only AREACFG.CFG there, finishing would make a DROMLEX.CFG of area
// lines alone: the entries wait in AREACFG.CFG for the settings editor.
TEST_F(AddFormTest, FinishingWithoutDromlexCfgKeepsTheEntries) {
  t.dir.write("AREACFG.CFG", crlf({"KEPT", "1", "D:\\KEPT"}));
  // With an empty tag F1 skips the question and its look at DROMLEX.CFG, so it is the append
  // itself that reports the missing settings part.
  t.keyboard.press(Key::function(1));
  EXPECT_EQ(add_areas(t.tool), ToolNext::menu);
  EXPECT_TRUE(t.tool.notices.create_first);
  EXPECT_EQ(t.beeps.beeps, 1);
  EXPECT_FALSE(exists("DROMLEX.CFG"));
  EXPECT_EQ(t.dir.read("AREACFG.CFG"), crlf({"KEPT", "1", "D:\\KEPT"}));
}

TEST_F(AddFormTest, ARefusedWriteLeavesBothFilesAsTheyWereAndSaysWhy) {
  const std::string file = settings_part("N") + crlf({"OLD", "1", "D:\\OLD"});
  t.dir.write("DROMLEX.CFG", file);
  t.dir.write("AREACFG.CFG", crlf({"NEW", "2", "D:\\NEW"}));
  t.fs.refuse("DROMLEX.CFG");
  t.keyboard.press(Key::function(1));
  // The keys run out at the question whether to try again, which comes after the form has been
  // drawn anew with the reason on row 22.
  ASSERT_TRUE(runs_out());
  EXPECT_EQ(last_shot().text(22, 1, 10), "Disk full ");
  EXPECT_EQ(current_field_row(last_shot()), kTagRow);
  EXPECT_EQ(t.beeps.beeps, 1);
  EXPECT_FALSE(t.tool.notices.nothing_to_remove || t.tool.notices.create_first);
  EXPECT_EQ(t.dir.read("DROMLEX.CFG"), file);
  EXPECT_EQ(t.dir.read("AREACFG.CFG"), crlf({"NEW", "2", "D:\\NEW"}));

  // Once the file can be written, F1 appends the waiting entries.
  t.fs.refuse("");
  t.keyboard.press(Key::function(1));
  EXPECT_EQ(add_areas(t.tool), ToolNext::menu);
  EXPECT_EQ(t.dir.read("DROMLEX.CFG"), file + crlf({"NEW", "2", "D:\\NEW"}));
}

TEST_F(AddFormTest, ARefusedWorkFileKeepsTheFormAndSaysWhy) {
  t.dir.write("DROMLEX.CFG", settings_part("N"));
  t.fs.refuse("AREACFG.CFG");
  enter("tag");
  // Either making the work file or adding the entry fails. In both cases confirm() draws the form
  // again and keeps the values, which it clears only after a successful add. A `y` that comes once
  // the question was given up means nothing to the form.
  t.keyboard.press(Key::function(1)).type("y");
  ASSERT_TRUE(runs_out());
  EXPECT_EQ(last_shot().text(22, 1, 10), "Disk full ");
  EXPECT_EQ(last_shot().text(1, 16, 4), "TAG ");
  EXPECT_EQ(t.tool.area_values.area_tag, "TAG");
  EXPECT_EQ(t.beeps.beeps, 1);
}

}  // namespace
}  // namespace dromlex
