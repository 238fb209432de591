#include "config_tool/settings_editor.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "common/dos_error.h"
#include "common/faulty_file_system.h"
#include "common/settings.h"
#include "common/text_case.h"
#include "config_tool/tool_testing.h"

namespace dromlex {
namespace {

std::string crlf(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

const std::vector<std::string> kWorkedSettings = {
    "1", "COPY", "TBAV", "C:\\TBAV", "Y", "Y", "N", "Y", "C:\\ARC", "C:\\FD\\INBOUND", "N", "---"};
const std::vector<std::string> kOneArea = {"NODELIST", "12", "SYSOP", "D:\\FILES\\NODELIST"};

std::vector<std::string> worked_file() {
  std::vector<std::string> lines = kWorkedSettings;
  lines.insert(lines.end(), kOneArea.begin(), kOneArea.end());
  return lines;
}

Key enter() { return Key::character(kEnter); }
Key down() { return Key::of(SpecialKey::cursor_down); }

class SettingsEditorTest : public ::testing::Test {
 protected:
  bool exists(const char* name) { return std::filesystem::exists(t.dir.file(name)); }
  // Enter, the text, Enter: one entry on the current line.
  void type_entry(const std::string& text) {
    t.keyboard.press(enter()).type(text).press(enter());
  }
  ToolNext run() { return SettingsEditor(t.tool).run(); }
  // The highlighted label's line in `screen` (0: none).
  static int highlighted(const Screen& screen) {
    int found = 0;
    for (int row = 1; row <= kSettingCount; ++row) {
      if (screen.cell(row, 11).background == 7) found = found ? -1 : row;
    }
    return found;
  }

  TestTool t;
};

TEST_F(SettingsEditorTest, LoadedFormDrawnToTheCell) {
  t.dir.write("DROMLEX.CFG", crlf(worked_file()));
  t.keyboard.press(Key::function(4));
  EXPECT_EQ(run(), ToolNext::end);
  const Screen& form = t.keyboard.shots().at(0);
  const std::vector<std::string> expected = {
      "Options:  Logging Level: ............................................1 :Current ",
      "          Copy or Delete: ........................................COPY          ",
      "          Virus Scan: ............................................TBAV          ",
      "          Path to Virus Scanner: ..............................C:\\TBAV          ",
      "          Uploaded By: ..............................................Y          ",
      "          Remove Old Files: .........................................Y          ",
      "          Decompress NodeDiff: ......................................N          ",
      "          Decompresses NodeDiff's: ................................N/A          ",
      "          Move or Delete NodeDiff: ................................N/A          ",
      "          Decompress NodeDiff To: .................................N/A          ",
      "Quit      Import File_Id.Diz: .......................................Y          ",
      "Without   Path to Decompression Programs: ......................C:\\ARC          ",
      "Saving    Path to Inbound Directory: ....................C:\\FD\\INBOUND          ",
      "(F4)      External Utility #1: ......................................N          ",
      "          Path to External Utility #1: ............................N/A          ",
      "          Name of External Utility #1: ............................N/A          ",
      "          Command Line - External Utility #1: .....................N/A          ",
      "          External Utility #2: ....................................N/A          ",
      "          Path to External Utility #2: ............................N/A          ",
      "          Name of External Utility #2: ............................N/A          ",
      "          Command Line - External Utility #2: .....................N/A          ",
      std::string(80, ' '),
      "Help (F1)/Cursor Up or Down/Enter to Edit/Save and Quit (F2)/Help on Help (F3)  ",
      std::string(80, ' '),
      std::string(80, ' '),
  };
  EXPECT_EQ(rows_of(form), expected);
  // Options and :Current light cyan, the highlighted label red on grey,
  // dots bright white, values yellow.
  EXPECT_EQ(foregrounds(form, 1, 1, 80), std::string(10, 'b') + std::string(14, '4') +
                                             std::string(45, 'f') + "e" + std::string(9, 'b') + "7");
  EXPECT_EQ(backgrounds(form, 1, 1, 30), std::string(10, '0') + std::string(14, '7') + "000000");
  EXPECT_EQ(foregrounds(form, 2, 11, 60), std::string(56, 'f') + "eeee");
  EXPECT_EQ(foregrounds(form, 8, 66, 5), "ffeee");
  EXPECT_EQ(foregrounds(form, 11, 1, 4), "3333");
  EXPECT_EQ(foregrounds(form, 23, 1, 28), std::string(9, '3') + "e" + std::string(17, '3') + "e");
  // The area lines wait in AREACFG.CFG; F4 took that copy away again.
  EXPECT_FALSE(exists("AREACFG.CFG"));
  EXPECT_FALSE(exists("TICTEST.CFG"));
  EXPECT_EQ(t.dir.read("DROMLEX.CFG"), crlf(worked_file()));
}

TEST_F(SettingsEditorTest, LoadMirrorsTheValuesAndTheAreaList) {
  std::vector<std::string> lines = worked_file();
  lines[3] = "c:\\tbav\\";  // taken as it stands
  t.dir.write("DROMLEX.CFG", crlf(lines));
  t.dir.write("TICTEST.CFG", std::string(21 * 128, 'x'));  // left by an interrupted run
  t.keyboard.press(Key::function(3));  // help on help: waits for a key
  t.watch({"TICTEST.CFG", "AREACFG.CFG"});
  EXPECT_THROW(run(), std::runtime_error);
  const std::string records = t.read_when_used_up("TICTEST.CFG");
  ASSERT_EQ(records.size(), 21u * 128u);
  EXPECT_EQ(records.substr(0, 3), std::string("\x01\x00" "1", 3));
  EXPECT_EQ(records.substr(3 * 128, 10), std::string("\x08\x00" "c:\\tbav\\", 10));
  EXPECT_EQ(records.substr(7 * 128, 2), std::string("\x00\x00", 2));  // line 8 absent
  EXPECT_EQ(t.read_when_used_up("AREACFG.CFG"), crlf(kOneArea));
  EXPECT_EQ(t.keyboard.shots().at(0).text(4, 60, 11), "...c:\\tbav\\");
}

TEST_F(SettingsEditorTest, AShortFileKeepsWhatWasReadAndAnOlderAreaList) {
  t.dir.write("DROMLEX.CFG", crlf({"2", "DELETE", "NONE", "N"}));
  t.dir.write("AREACFG.CFG", crlf(kOneArea));
  t.keyboard.press(Key::function(4));
  run();
  const Screen& form = t.keyboard.shots().at(0);
  EXPECT_EQ(form.text(2, 65, 6), "DELETE");
  EXPECT_EQ(form.text(3, 67, 4), "NONE");
  EXPECT_EQ(form.text(4, 68, 3), "N/A");
  EXPECT_EQ(form.text(5, 70, 1), "N");
  EXPECT_EQ(form.text(6, 70, 1), " ");
  EXPECT_EQ(t.dir.read("AREACFG.CFG"), crlf(kOneArea));  // not this load's: F4 keeps it
}

// An entry scrolls along its row once it reaches column 80, takes what a
// scratch record holds, and once taken leaves no typed character behind.
TEST_F(SettingsEditorTest, EntryOpensAtItsColumnInYellowAndScrollsWithinItsRow) {
  t.keyboard.press(down()).press(down()).press(down()).press(enter()).type("c:\\x");
  t.keyboard.type(std::string(40, 'y')).press(enter()).press(Key::function(4));
  run();
  const Screen& typing = t.keyboard.shots().at(5);  // after the first typed key
  EXPECT_EQ(typing.text(4, 34, 8), "......c ");
  EXPECT_EQ(foregrounds(typing, 4, 40, 31), std::string(31, 'e'));
  EXPECT_EQ(typing.cursor_col(), 41);
  const Screen& at_the_edge = t.keyboard.shots().at(45);  // 41 keys: columns 40 to 80
  EXPECT_EQ(at_the_edge.text(4, 40, 41), "c:\\x" + std::string(37, 'y'));
  const Screen& scrolled = t.keyboard.shots().at(48);  // 44 keys: the last 41 shown
  EXPECT_EQ(scrolled.text(4, 36, 45), "....x" + std::string(40, 'y'));
  EXPECT_EQ(scrolled.cursor_col(), 80);
  EXPECT_EQ(scrolled.text(5, 1, 20), "          Uploaded B");  // nothing wrapped
  const Screen& taken = t.keyboard.shots().back();
  EXPECT_EQ(taken.text(4, 27, 54), "C:\\X" + std::string(40, 'Y') + std::string(10, ' '));
  EXPECT_EQ(t.beeps.beeps, 0);
  EXPECT_EQ(highlighted(taken), 4);
}

// Line, what is typed, and what the form shows and holds afterwards.
struct EntryCase {
  const char* name;
  std::vector<std::string> file;  // DROMLEX.CFG before (empty: none)
  int line;
  std::string typed;
  std::string value;              // the line's value afterwards
  int beeps;
  std::vector<std::pair<int, std::string>> rows;  // row, columns 40 to 80
};

std::string tail40(std::string text) { return text + std::string(41 - text.size(), ' '); }
std::string dots_then(int dots_to, const std::string& from_there) {
  // Dots from column 40 up to `dots_to`, then the text.
  return tail40(std::string(static_cast<std::size_t>(dots_to - 39), '.') + from_there);
}

const std::vector<std::string> kEverySwitchOn = {
    "1", "COPY", "TBAV", "C:\\TBAV", "Y", "Y", "Y", "PKUNPAK", "Y", "C:\\ND", "N", "C:\\ARC",
    "C:\\IN", "Y", "C:\\U1", "U1.EXE", "/a", "Y", "C:\\U2", "U2.EXE", "/b", "---"};

TEST_F(SettingsEditorTest, EachLineJudgesItsEntry) {
  const std::vector<std::string> none;
  const std::vector<EntryCase> cases = {
      {"level refused", none, 1, "3", "", 1, {{1, dots_then(69, " :Current")}}},
      {"level taken", none, 1, "2", "2", 0, {{1, dots_then(69, "2:Current")}}},
      {"mode lower case", none, 2, "delete", "DELETE", 0, {{2, dots_then(64, "DELETE")}}},
      {"copy after delete", {"1", "DELETE"}, 2, "copy", "COPY", 0, {{2, dots_then(64, "  COPY")}}},
      {"mode refused", none, 2, "move", "", 1, {{2, dots_then(64, "move  ")}}},
      {"scanner none", kEverySwitchOn, 3, "none", "NONE", 0,
       {{3, dots_then(65, " NONE")}, {4, dots_then(39, std::string(28, ' ') + "N/A")}}},
      {"scanner fprot", {"1", "COPY", "NONE", "Y"}, 3, "fprot", "FPROT", 0,
       {{3, dots_then(65, "FPROT")}, {4, dots_then(67, "   ")}}},
      {"uploader y", none, 5, "y", "Y", 0, {{5, dots_then(69, "Y")}}},
      {"uploader yes", none, 5, "yes", "", 1, {{5, dots_then(69, "yes")}}},
      {"uploader blank first", none, 5, " Y", "", 1, {{5, dots_then(69, " Y")}}},
      {"nodediff y keeps values", kEverySwitchOn, 7, "Y", "Y", 0, {{8, dots_then(63, "PKUNPAK")}}},
      {"nodediff n", kEverySwitchOn, 7, "n", "N", 0,
       {{8, dots_then(62, "     N/A")}, {9, dots_then(67, "N/A")}, {10, dots_then(39, std::string(28, ' ') + "N/A")}}},
      {"archiver arj", kEverySwitchOn, 8, "arj", "ARJ", 0, {{8, dots_then(63, "    ARJ")}}},
      {"path emptied", kEverySwitchOn, 4, "", "", 0, {{4, dots_then(39, "")}}},
      {"path with a comma", kEverySwitchOn, 13, "C:\\A,B", "C:\\IN", 1, {{13, "C:\\A,B" + std::string(35, ' ')}}},
      {"args lower case kept", kEverySwitchOn, 17, "/q x", "/q x", 0, {{17, tail40("ty #1: " + std::string(20, ' ') + "/q x")}}},
      {"args with a leading quote", kEverySwitchOn, 17, "\"x", "/a", 1, {{17, tail40("ty #1: \"x")}}},
      {"ext1 refused silently", kEverySwitchOn, 14, "X", "Y", 0, {{14, dots_then(69, "X")}}},
      {"ext1 n", kEverySwitchOn, 14, "N", "N", 0,
       {{15, dots_then(39, std::string(28, ' ') + "N/A")}, {16, dots_then(56, "           N/A")},
        {18, dots_then(67, "N/A")}, {21, tail40("ty #2: " + std::string(21, ' ') + "N/A")}}},
      {"ext2 refused with a beep", kEverySwitchOn, 18, "X", "Y", 1, {{18, dots_then(69, "X")}}},
      {"ext2 n", kEverySwitchOn, 18, "N", "N", 0, {{20, dots_then(56, "           N/A")}}},
  };
  for (const EntryCase& c : cases) {
    SCOPED_TRACE(c.name);
    TestTool fresh;
    if (!c.file.empty()) fresh.dir.write("DROMLEX.CFG", crlf(c.file));
    for (int i = 1; i < c.line; ++i) fresh.keyboard.press(down());
    fresh.keyboard.press(enter()).type(c.typed).press(enter());
    fresh.watch({"TICTEST.CFG"});
    EXPECT_THROW(SettingsEditor(fresh.tool).run(), std::runtime_error);  // out of keys
    const Screen& after = fresh.keyboard.shots().back();
    for (const auto& [row, text] : c.rows) EXPECT_EQ(after.text(row, 40, 41), text) << "row " << row;
    EXPECT_EQ(fresh.beeps.beeps, c.beeps);
    EXPECT_EQ(highlighted(after), c.line);
    // The value as its scratch record holds it.
    std::string record = fresh.read_when_used_up("TICTEST.CFG").substr((c.line - 1) * 128, 128);
    EXPECT_EQ(record.substr(2, static_cast<unsigned char>(record[0])), c.value);
  }
}

TEST_F(SettingsEditorTest, AnEntryTakesWhatARecordHoldsAndLeavesNoEcho) {
  t.dir.write("DROMLEX.CFG", crlf(kEverySwitchOn));
  for (int i = 1; i < 16; ++i) t.keyboard.press(down());
  const std::string name = std::string(30, 'c');  // past column 80 from column 59
  type_entry(name);
  t.keyboard.press(down());
  type_entry(std::string(130, 'a'));  // four keys past what a record holds
  t.keyboard.press(Key::function(2));
  EXPECT_EQ(run(), ToolNext::menu);
  const Screen& named = t.keyboard.shots().at(15 + 2 + name.size());  // the key after its Enter
  EXPECT_EQ(named.text(16, 41, 40), std::string(30, 'C') + std::string(10, ' '));
  EXPECT_EQ(t.beeps.beeps, 4);
  std::vector<std::string> saved = kEverySwitchOn;
  saved[15] = std::string(30, 'C');
  saved[16] = std::string(126, 'a');
  EXPECT_EQ(t.dir.read("DROMLEX.CFG"), crlf(saved));
}

// An entry that DROMLEX.CFG could not carry back, or one typed with a
// character that code page 437 lacks (which beeps as it is typed), is
// refused with the reason on row 22, in light red; the next entry that
// ends takes the reason away.
TEST_F(SettingsEditorTest, ARefusedEntrySaysWhyOnRow22) {
  const Key foreign = Key::of(SpecialKey::foreign_character);
  const std::string comma = "Not taken: DROMLEX.CFG cannot hold a comma in a value";
  const std::string quote = "Not taken: DROMLEX.CFG cannot hold a value that begins with a \"";
  const std::string not_437 = "Not taken: only characters of code page 437 can be typed";
  struct Case {
    const char* what;
    int line;
    std::vector<Key> typed;
    std::string reason;
    int beeps;
    const char* next_entry;  // taken
  };
  auto text = [](std::string_view chars) {
    std::vector<Key> keys;
    for (unsigned char c : chars) keys.push_back(Key::character(c));
    return keys;
  };
  std::vector<Key> path_with_cjk = text("C:\\");
  path_with_cjk.insert(path_with_cjk.end(), {foreign, foreign});
  for (const Case& c : {
           Case{"a comma in a path", 13, text("C:\\A,B"), comma, 1, "C:\\A"},
           Case{"a quote before a command line", 17, text("\"x"), quote, 1, "/q"},
           Case{"a path in CJK", 13, path_with_cjk, not_437, 3, "C:\\A"},
           Case{"a switch in CJK", 5, {foreign}, not_437, 2, "Y"},
           Case{"External Utility #1 in CJK", 14, {foreign}, not_437, 1, "Y"},  // that line refuses silently
       }) {
    SCOPED_TRACE(c.what);
    TestTool fresh;
    fresh.dir.write("DROMLEX.CFG", crlf(kEverySwitchOn));
    for (int i = 1; i < c.line; ++i) fresh.keyboard.press(down());
    fresh.keyboard.press(enter());
    for (const Key& key : c.typed) fresh.keyboard.press(key);
    fresh.keyboard.press(enter());
    fresh.keyboard.press(enter()).type(c.next_entry).press(enter());
    EXPECT_THROW(SettingsEditor(fresh.tool).run(), std::runtime_error);  // out of keys
    const Screen& refused = fresh.keyboard.shots().at(static_cast<std::size_t>(c.line) + 1 + c.typed.size());
    EXPECT_EQ(refused.text(22, 1, 80), c.reason + std::string(80 - c.reason.size(), ' '));
    EXPECT_EQ(foregrounds(refused, 22, 1, static_cast<int>(c.reason.size())), std::string(c.reason.size(), 'c'));
    EXPECT_EQ(highlighted(refused), c.line);
    EXPECT_EQ(fresh.beeps.beeps, c.beeps);
    EXPECT_EQ(fresh.keyboard.shots().back().text(22, 1, 80), std::string(80, ' '));
  }
}

// Switching Uploaded By from Y to N would drop the uploader lines of the
// area list at the save: row 22 asks first, and N keeps Y.
TEST_F(SettingsEditorTest, SwitchingUploadedByToNAsksBeforeTheUploadersGo) {
  std::vector<std::string> lines = worked_file();  // uploaded_by_enabled Y, one area
  lines.insert(lines.end(), {"FILES", "3", "", "D:\\FILES"});  // a second, without uploader
  t.dir.write("DROMLEX.CFG", crlf(lines));
  for (int i = 1; i < 5; ++i) t.keyboard.press(down());
  type_entry("n");
  t.keyboard.type("xn");  // x is no answer; N keeps Y
  t.keyboard.press(Key::function(2));
  EXPECT_EQ(run(), ToolNext::menu);
  const Screen& asked = t.keyboard.shots().at(7);
  const std::string question = "Saved with N, 1 area loses its uploader. Take N (Y/N)? ";
  EXPECT_EQ(asked.text(22, 1, 80), question + std::string(80 - question.size(), ' '));
  const Screen& answered = t.keyboard.shots().at(9);
  EXPECT_EQ(answered.text(5, 70, 1), "Y");
  EXPECT_EQ(answered.text(22, 1, 80), std::string(80, ' '));
  EXPECT_EQ(t.dir.read("DROMLEX.CFG"), crlf(lines));
}

// F2 on an empty form reports one line after the other in the check's
// order, each answered where the highlight lands; the last F2 saves, and
// dromlex's reader gets the typed values back.
TEST_F(SettingsEditorTest, CompletenessCheckLeadsThroughTheFormThenSaves) {
  struct Step {
    int line;
    const char* message;
    int column;
    const char* typed;
  };
  const std::vector<Step> steps = {
      {1, "YOU MUST SPECIFY 0, 1, OR 2 HERE.", 24, "2"},
      {2, "YOU MUST SPECIFY COPY OR DELETE HERE", 22, "copy"},
      {3, "YOU MUST SPECIFY NONE, TBAV OR FPROT HERE.", 19, "tbav"},
      {4, "YOU MUST SPECIFY THE FULL DRIVE:\\PATH TO YOUR VIRUS SCANNER HERE", 17, "c:\\tbav\\"},
      {5, "YOU MUST SPECIFY Y OR N HERE", 26, "y"},
      {6, "YOU MUST SPECIFY Y OR N HERE", 26, "n"},
      {7, "YOU MUST SPECIFY Y OR N HERE", 26, "y"},
      {8, "YOU MUST SPECIFY PKUNPAK, PKUNZIP OR ARJ HERE.", 17, "arj"},
      {9, "YOU MUST SPECIFY Y OR N HERE", 26, "y"},
      {10, "YOU MUST SPECIFY DRIVE:\\PATH TO WHERE YOU WANT NODEDIFF DECOMPRESSED TO.", 4, "c:\\nd"},
      {11, "YOU MUST SPECIFY Y OR N HERE", 26, "y"},
      {12, "YOU MUST SPECIFY THE FULL DRIVE:\\PATH TO ALL YOUR DECCOMPRESSION PROGS HERE", 3, "c:\\arc"},
      {13, "YOU MUST SPECIFY THE FULL DRIVE:\\PATH TO ALL YOUR INCOMING .TICs HERE.", 5, "c:\\fd\\in\\"},
      {14, "YOU MUST SPECIFY Y OR N HERE", 26, "y"},
      {15, "YOU MUST SPECIFY THE FULL DRIVE:\\PATH TO YOUR 1ST EXT. UTIL. HERE.", 7, "c:\\bbs"},
      {16, "YOU MUST SPECIFY THE NAME OF YOUR 1ST EXT. UTIL. HERE.", 13, "rafile"},
      {18, "YOU MUST SPECIFY Y OR N HERE", 26, "y"},
      {19, "YOU MUST SPECIFY THE FULL DRIVE:\\PATH TO YOUR 2ND EXT. UTIL. HERE.", 7, "c:\\u"},
      {20, "YOU MUST SPECIFY THE NAME OF YOUR 2ND EXT. UTIL. HERE.", 13, "post.bat"},
  };
  for (const Step& step : steps) {
    t.keyboard.press(Key::function(2));
    type_entry(step.typed);
  }
  t.keyboard.press(Key::function(2));
  EXPECT_EQ(run(), ToolNext::menu);
  EXPECT_EQ(t.beeps.beeps, 2 * static_cast<int>(steps.size()));
  // The screen at the wait after each failed check: one shot for the form,
  // then four per step (the F2 report, Enter, one per typed key, Enter).
  std::size_t shot = 1;
  for (const Step& step : steps) {
    SCOPED_TRACE(step.line);
    const Screen& report = t.keyboard.shots().at(shot);
    std::string row(80, ' ');
    row.replace(static_cast<std::size_t>(step.column - 1), std::string(step.message).size(), step.message);
    // The whole row is cleared first: nothing of the message before stays
    // (line 4's reaches column 80).
    EXPECT_EQ(report.text(22, 1, 80), row);
    EXPECT_EQ(foregrounds(report, 22, 1, 80), std::string(80, 'c'));
    EXPECT_EQ(highlighted(report), step.line);
    shot += 3 + std::string(step.typed).size();
  }
  EXPECT_FALSE(exists("TICTEST.CFG"));
  EXPECT_EQ(t.dir.read("DROMLEX.CFG"),
            crlf({"2", "COPY", "TBAV", "C:\\TBAV\\", "Y", "N", "Y", "ARJ", "Y", "C:\\ND", "Y", "C:\\ARC",
                  "C:\\FD\\IN\\", "Y", "C:\\BBS", "RAFILE", "", "Y", "C:\\U", "POST.BAT", "", "---"}));
  Settings read = read_settings(t.fs);
  EXPECT_EQ(read.scanner_path, "C:\\TBAV");   // one trailing backslash fewer
  EXPECT_EQ(read.inbound_path, "C:\\FD\\IN");
  EXPECT_EQ(read.ext2_name, "POST.BAT");
  EXPECT_EQ(read.ext1_args, "");
}

// Settings typed by keys on a new form, saved with F2, read back by the
// processor's reader.
TEST_F(SettingsEditorTest, TypedSettingsReachTheProcessor) {
  struct Case {
    std::vector<std::string> typed;  // one entry per applicable line, top to bottom
    std::vector<std::string> file;
  };
  const std::vector<Case> cases = {
      {{"1", "copy", "tbav", "c:\\tbav", "n", "y", "n", "y", "c:\\arc", "c:\\fd\\inbound", "n"},
       {"1", "COPY", "TBAV", "C:\\TBAV", "N", "Y", "N", "Y", "C:\\ARC", "C:\\FD\\INBOUND", "N", "---"}},
      {{"0", "delete", "none", "y", "n", "n", "n", "d:\\a", "d:\\in", "y", "d:\\u", "x.exe", "-Q /b", "n"},
       {"0", "DELETE", "NONE", "Y", "N", "N", "N", "D:\\A", "D:\\IN", "Y", "D:\\U", "X.EXE", "-Q /b", "N", "---"}},
  };
  for (const Case& c : cases) {
    TestTool fresh;
    for (const std::string& entry : c.typed) {
      fresh.keyboard.press(enter()).type(entry).press(enter()).press(down());
    }
    fresh.keyboard.press(Key::function(2));
    EXPECT_EQ(SettingsEditor(fresh.tool).run(), ToolNext::menu);
    EXPECT_EQ(fresh.dir.read("DROMLEX.CFG"), crlf(c.file));
    EXPECT_NO_THROW(read_settings(fresh.fs));
    EXPECT_EQ(fresh.beeps.beeps, 0);
  }
}

TEST_F(SettingsEditorTest, LoadingAndSavingAgainGivesTheSameBytes) {
  std::vector<std::string> lines = kEverySwitchOn;
  lines[16] = "";  // an empty command line
  lines.insert(lines.end(), {"A", "1", "SYSOP", "D:\\A", "B", "", "", "D:\\B"});
  t.dir.write("DROMLEX.CFG", crlf(lines));
  t.keyboard.press(Key::function(2));
  EXPECT_EQ(run(), ToolNext::menu);
  EXPECT_EQ(t.dir.read("DROMLEX.CFG"), crlf(lines));
  EXPECT_FALSE(exists("AREACFG.CFG"));
  EXPECT_FALSE(exists("TICTEST.CFG"));
}

TEST_F(SettingsEditorTest, SwitchingTheUploaderReshapesTheLoadedAreaList) {
  struct Case {
    const char* from;
    const char* to;
    std::vector<std::string> areas_before;
    std::vector<std::string> areas_after;
    bool asks;  // whether N asks first: uploaders would be dropped
  };
  const std::vector<Case> cases = {
      {"Y", "n", {"A", "1", "SYSOP", "D:\\A", "B", "2", "ME", "D:\\B"}, {"A", "1", "D:\\A", "B", "2", "D:\\B"}, true},
      {"Y", "n", {"A", "1", "", "D:\\A"}, {"A", "1", "D:\\A"}, false},  // no uploader to lose
      {"N", "y", {"A", "1", "D:\\A"}, {"A", "1", "", "D:\\A"}, false},
      // Not whole entries: left as it stands.
      {"Y", "n", {"A", "1", "D:\\A"}, {"A", "1", "D:\\A"}, false},
  };
  for (const Case& c : cases) {
    TestTool fresh;
    std::vector<std::string> lines = kWorkedSettings;
    lines[4] = c.from;
    lines.insert(lines.end(), c.areas_before.begin(), c.areas_before.end());
    fresh.dir.write("DROMLEX.CFG", crlf(lines));
    for (int i = 1; i < 5; ++i) fresh.keyboard.press(down());
    fresh.keyboard.press(enter()).type(c.to).press(enter());
    if (c.asks) fresh.keyboard.type("y");  // yes, drop the uploaders
    fresh.keyboard.press(Key::function(2));
    SettingsEditor(fresh.tool).run();
    std::vector<std::string> expected = kWorkedSettings;
    expected[4] = to_upper_ascii(c.to);
    expected.insert(expected.end(), c.areas_after.begin(), c.areas_after.end());
    EXPECT_EQ(fresh.dir.read("DROMLEX.CFG"), crlf(expected)) << c.from << " to " << c.to;
  }
}

TEST_F(SettingsEditorTest, QuitWithoutSavingLeavesTheFileAndNoCopyOfItsAreas) {
  t.dir.write("DROMLEX.CFG", crlf(worked_file()));
  type_entry("0");
  t.keyboard.press(Key::function(4));
  EXPECT_EQ(run(), ToolNext::end);
  EXPECT_EQ(t.dir.read("DROMLEX.CFG"), crlf(worked_file()));
  EXPECT_FALSE(exists("TICTEST.CFG"));
  EXPECT_FALSE(exists("AREACFG.CFG"));
  EXPECT_EQ(t.keyboard.shots().back().text(1, 70, 1), "0");  // the screen stays as it was
}

TEST_F(SettingsEditorTest, AnOlderAreaListIsAppendedBehindTheSettings) {
  // No separator after the settings: the load leaves AREACFG.CFG alone.
  std::vector<std::string> settings(kWorkedSettings.begin(), kWorkedSettings.end() - 1);
  t.dir.write("DROMLEX.CFG", crlf(settings));
  t.dir.write("AREACFG.CFG", crlf(kOneArea));
  t.keyboard.press(Key::function(2));
  run();
  EXPECT_EQ(t.dir.read("DROMLEX.CFG"), crlf(worked_file()));
  EXPECT_FALSE(exists("AREACFG.CFG"));
}

TEST(SettingsEditorSave, ARefusedSaveKeepsTheOldFileAndTheValues) {
  TempDir dir;
  RefusingFileSystem fs(dir, "DROMLEX.CFG", kAccessDenied);
  RecordingShell shell;
  Screen screen;
  testing::RecordingRenderer beeps(screen);
  WatchingKeyboard keyboard(screen);
  Tool tool(fs, shell, screen, keyboard);
  dir.write("DROMLEX.CFG", crlf(worked_file()));
  keyboard.press(down()).press(enter()).type("delete").press(enter()).press(down());
  keyboard.press(Key::function(2));
  bool scratch_kept = false;
  std::string areas_kept;
  keyboard.when_used_up = [&] {
    scratch_kept = std::filesystem::exists(dir.file("TICTEST.CFG"));
    areas_kept = dir.read("AREACFG.CFG");
  };
  EXPECT_THROW(SettingsEditor(tool).run(), std::runtime_error);  // waits on after the failure
  const Screen& after = keyboard.shots().back();
  EXPECT_EQ(after.text(22, 1, 40), "DROMLEX.CFG was not saved: Access denied");
  EXPECT_EQ(after.cell(22, 1).foreground, 12);
  EXPECT_EQ(after.text(2, 65, 6), "DELETE");       // the values stay
  EXPECT_EQ(after.cell(1, 11).background, 7);      // line 1 current
  EXPECT_EQ(beeps.beeps, 1);
  EXPECT_EQ(dir.read("DROMLEX.CFG"), crlf(worked_file()));
  EXPECT_TRUE(scratch_kept);
  EXPECT_EQ(areas_kept, crlf(kOneArea));
}

// DROMLEX.CFG there but not readable, or work files that cannot be
// written (a read-only directory): a screen says why and a key goes back
// to the main menu. DROMLEX.CFG is never replaced (the keys after that
// one would type and save a new form), and no scratch file of this load is
// left behind (one of an earlier run is not this load's to delete).
TEST(SettingsEditorLoad, AFileThatCannotBeReadOrWrittenSaysWhyAndGoesBackToTheMenu) {
  struct Case {
    const char* refused;
    bool reading;
    bool earlier_scratch;
    const char* message;
  };
  for (const Case& c : {
           Case{"DROMLEX.CFG", true, false, "DROMLEX.CFG: Access denied"},
           Case{"TICTEST.CFG", false, false, "TICTEST.CFG: Access denied"},
           Case{"AREACFG.CFG", false, false, "AREACFG.CFG: Access denied"},
           Case{"AREACFG.CFG", false, true, "AREACFG.CFG: Access denied"},
       }) {
    SCOPED_TRACE(c.message);
    TestTool t;
    t.dir.write("DROMLEX.CFG", crlf(worked_file()));
    if (c.earlier_scratch) t.dir.write("TICTEST.CFG", std::string(21 * 128, 'x'));
    FaultyFileSystem faulty(t.fs);
    if (c.reading) {
      faulty.fail(Fault().of(FileOperation::open_for_reading).named(c.refused).with(kAccessDenied));
    } else {
      t.fs.refuse(c.refused, kAccessDenied);
    }
    Tool tool(faulty, t.shell, t.screen, t.keyboard);
    t.keyboard.type("x");
    for (const char* entry : {"2", "copy", "none", "n", "n", "n", "n", "c:\\arc", "c:\\in", "n"}) {
      t.keyboard.press(enter()).type(entry).press(enter()).press(down());
    }
    t.keyboard.press(Key::function(2));
    EXPECT_EQ(SettingsEditor(tool).run(), ToolNext::menu);
    const Screen& shown = t.keyboard.shots().at(0);
    EXPECT_EQ(shown.text(10, 1, 80).find("The settings cannot be opened: " + std::string(c.message)), 4u);
    const int last_row = c.reading ? 12 : 13;
    EXPECT_EQ(shown.text(last_row, 5, 29), "DROMLEX.CFG is left as it is.");
    EXPECT_EQ(shown.text(last_row + 2, 5, 41), "Press any key to return to the main menu.");
    EXPECT_EQ(t.keyboard.shots().size(), 1u);
    EXPECT_EQ(std::filesystem::exists(t.dir.file("TICTEST.CFG")), c.earlier_scratch);
    EXPECT_FALSE(std::filesystem::exists(t.dir.file("AREACFG.CFG")));
    EXPECT_EQ(t.dir.read("DROMLEX.CFG"), crlf(worked_file()));
  }
}

// A file whose lines the form would not read back in their places: lines
// ending in LF alone (a few long items), a separator written otherwise, or
// one that a hand edit moved (NONE made TBAV without a scanner path line,
// so that "---" and the areas are read as settings). The form says so, and
// F2 refuses to save, which would drop or misplace the lines it read.
TEST(SettingsEditorLoad, AFileTheFormWouldNotSaveWholeIsShownButNeverSaved) {
  const std::string lf_message = "DROMLEX.CFG has lines ending in LF alone; they must end in CR LF";
  const std::string misplaced = "DROMLEX.CFG has no --- line where its settings end; saving would lose lines";
  std::string all_lf;
  for (const std::string& line : worked_file()) all_lf += line + "\n";
  std::vector<std::string> other_separator = worked_file();
  other_separator[11] = "===";
  const std::vector<std::string> none_made_tbav = {"1", "COPY", "TBAV", "N", "Y", "N", "N", "C:\\ARC", "C:\\IN",
                                                   "N", "---", "A", "1", "D:\\A", "B", "2", "D:\\B"};
  // The same edit on a board without areas: the settings part ends with
  // the file, "---" read as its last value.
  const std::vector<std::string> just_fitting = {"1", "COPY", "TBAV", "N", "Y", "N", "N", "C:\\ARC", "C:\\IN", "N", "---"};
  struct Case {
    const char* what;
    std::string file;
    std::string message;
  };
  for (const Case& c : {
           Case{"all LF", all_lf, lf_message},
           // Every line the form needs has a value: only the LF stops the save.
           Case{"one LF", "1\n" + crlf(worked_file()), lf_message},
           Case{"=== for ---", crlf(other_separator), misplaced},
           Case{"NONE made TBAV", crlf(none_made_tbav), misplaced},
           Case{"NONE made TBAV, fitting", crlf(just_fitting), misplaced},
       }) {
    SCOPED_TRACE(c.what);
    TestTool t;
    t.dir.write("DROMLEX.CFG", c.file);
    t.keyboard.press(Key::function(2)).press(Key::function(4));
    EXPECT_EQ(SettingsEditor(t.tool).run(), ToolNext::end);
    const auto& shots = t.keyboard.shots();
    ASSERT_EQ(shots.size(), 2u);
    for (const Screen& shot : shots) {
      EXPECT_EQ(shot.text(22, 1, 80), c.message + std::string(80 - c.message.size(), ' '));
      EXPECT_EQ(shot.cell(22, 1).foreground, 12);
    }
    EXPECT_EQ(t.beeps.beeps, 2);  // at load and at F2
    EXPECT_EQ(t.dir.read("DROMLEX.CFG"), c.file);
    EXPECT_FALSE(std::filesystem::exists(t.dir.file("AREACFG.CFG")));
  }
}

TEST_F(SettingsEditorTest, HelpPagesGiveBackAFreshFormOnLineOne) {
  for (int i = 0; i < 8; ++i) t.keyboard.press(down());  // line 9
  t.keyboard.press(Key::function(1)).press(Key::function(4));  // F4 only closes the page
  t.keyboard.press(Key::function(2));                          // a message on row 22
  t.keyboard.press(Key::function(3)).press(Key::function(1));  // F1 only closes this page
  EXPECT_THROW(run(), std::runtime_error);
  const auto& shots = t.keyboard.shots();
  ASSERT_EQ(shots.size(), 14u);
  EXPECT_EQ(shots[9].text(9, 8, 20), " Dromlex affords you");  // the page of line 9
  EXPECT_EQ(highlighted(shots[10]), 1);
  EXPECT_EQ(shots[11].text(22, 24, 10), "YOU MUST S");
  EXPECT_EQ(shots[12].text(2, 6, 20), "Setting up a configu");
  EXPECT_EQ(highlighted(shots[13]), 1);
  EXPECT_EQ(shots[13].text(22, 1, 80), std::string(80, ' '));
  EXPECT_EQ(t.beeps.beeps, 2);
}

// A scratch record that cannot be written: the entry is not taken and the
// form comes back from the values, line 1 current, without a message.
TEST_F(SettingsEditorTest, AnEntryWhoseRecordCannotBeWrittenIsNotTaken) {
  // The disk fills up once the form is shown, at the first key.
  class FillingKeyboard : public SnapshotKeyboard {
   public:
    FillingKeyboard(const Screen& screen, RefusingFileSystem& fs) : SnapshotKeyboard(screen), fs_(fs) {}
    Key wait() override {
      fs_.refuse("TICTEST.CFG");
      return SnapshotKeyboard::wait();
    }

   private:
    RefusingFileSystem& fs_;
  } keyboard(t.screen, t.fs);
  Tool tool(t.fs, t.shell, t.screen, keyboard);
  t.dir.write("DROMLEX.CFG", crlf(worked_file()));
  keyboard.press(down()).press(enter()).type("delete").press(enter());
  EXPECT_THROW(SettingsEditor(tool).run(), std::runtime_error);
  ASSERT_FALSE(keyboard.shots().empty());
  const Screen& after = keyboard.shots().back();
  EXPECT_EQ(after.text(2, 65, 6), "..COPY");  // drawn afresh from the old value
  EXPECT_EQ(highlighted(after), 1);
  EXPECT_EQ(after.text(22, 1, 80), std::string(80, ' '));
  EXPECT_EQ(t.beeps.beeps, 0);
}

TEST_F(SettingsEditorTest, StrayKeysBeepOnlyOnLines15And18) {
  t.dir.write("DROMLEX.CFG", crlf(kEverySwitchOn));
  const Key stray = Key::character('x');
  t.keyboard.press(stray).press(Key::function(6));  // line 1: silent
  for (int i = 1; i < 15; ++i) t.keyboard.press(down());
  t.keyboard.press(stray).press(Key::of(SpecialKey::other));  // line 15: two beeps
  t.keyboard.press(down()).press(stray);                      // line 16: silent
  t.keyboard.press(down()).press(down()).press(stray);        // line 18: a beep
  EXPECT_THROW(run(), std::runtime_error);
  EXPECT_EQ(t.beeps.beeps, 3);
  EXPECT_EQ(highlighted(t.keyboard.shots().back()), 18);
}

}  // namespace
}  // namespace dromlex
