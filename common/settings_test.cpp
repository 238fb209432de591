/*
 * Checks how a DROMLEX.CFG is written and read: setting lines, a separator, then area entries.
 * Texts are built by crlf_lines or settings_part_of and read from memory or from a file in a
 * temporary directory. Settings go through read_settings, while find_area_list starts again from
 * the top of the text and hands over a list that read_area_entry walks. Whether some lines exist
 * depends on switches higher up in the same file, so tests turn these switches, shift lines or cut
 * the text short.
 */
#include "common/settings.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "common/memory_file_system.h"
#include "tests/kit/temp_dir_file_system.h"
#include "common/text_testing.h"

namespace dromlex {
namespace {

// Ends the last line with CR LF too, so results can be joined into a longer file; an empty list
// gives an empty text.
std::string crlf_lines(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

// A DROMLEX.CFG as a sysop would have it: TBAV scanning, File_Id.Diz
// imported, no NodeDiff, one area with its uploader.
const std::vector<std::string> kTypicalConfig = {
    "1",   "COPY",          "TBAV", "C:\\TBAV", "Y",        "Y",  "N", "Y", "C:\\ARC",
    "C:\\FD\\INBOUND", "N", "---",  "NODELIST", "12", "SYSOP", "D:\\FILES\\NODELIST"};

// Every setting filled with a distinct value; the switches decide which
// lines go to the file.
Settings full_settings() {
  Settings s;
  s.log_level = "2";
  s.file_mode = "COPY";
  s.virus_scanner = "TBAV";
  s.scanner_path = "C:\\TBAV";
  s.uploaded_by_enabled = "Y";
  s.remove_replaced = "N";
  s.nodediff_enabled = "Y";
  s.nodediff_archiver = "ARJ";
  s.nodediff_delete = "Y";
  s.nodediff_dir = "C:\\NODES";
  s.import_file_id_diz = "Y";
  s.archiver_path = "C:\\ARC";
  s.inbound_path = "C:\\FD\\IN";
  s.ext1_enabled = "Y";
  s.ext1_path = "C:\\UTIL";
  s.ext1_name = "POST.EXE";
  s.ext1_args = "/x";
  s.ext2_enabled = "Y";
  s.ext2_path = "C:\\UTIL2";
  s.ext2_name = "MAKE.BAT";
  // An empty value still takes a line of its own: the all_on case counts 21 lines with this one
  // among them.
  s.ext2_args = "";
  return s;
}

// The bytes write_settings_part gives for `settings`.
std::string settings_part_of(const Settings& settings) {
  MemoryFileSystem fs;
  TextWriter out = TextWriter::open(fs, "PART", TextWriter::Mode::write);
  write_settings_part(out, settings);
  out.close();
  return *fs.contents("PART");
}

// Reads until read_area_entry gives nothing, then asks once more: an ended list has to give
// nothing again.
std::vector<AreaEntry> all_entries(AreaList list) {
  std::vector<AreaEntry> entries;
  while (auto entry = read_area_entry(list)) entries.push_back(*entry);
  EXPECT_FALSE(read_area_entry(list)) << "the list stays ended";
  return entries;
}

// `contents` has to hold the settings part too, since find_area_list reads through it to reach the
// list and to learn whether entries have an uploader line.
std::vector<AreaEntry> entries_of(std::string contents) {
  return all_entries(find_area_list(TextReader(std::move(contents))));
}

void expect_entry(const AreaEntry& e, const char* tag, const char* number, const char* uploader,
                  const char* dir) {
  EXPECT_EQ(e.area_tag, tag);
  EXPECT_EQ(e.ra_area_number, number);
  EXPECT_EQ(e.uploader, uploader);
  EXPECT_EQ(e.area_dir, dir);
}

TEST(Settings, ReadsATypicalConfigurationFieldByField) {
  TempDir dir;
  TempDirFileSystem fs(dir);
  dir.write(kConfigFileName, crlf_lines(kTypicalConfig));
  Settings s = read_settings(fs);
  EXPECT_EQ(s.log_level, "1");
  EXPECT_EQ(s.file_mode, "COPY");
  EXPECT_EQ(s.virus_scanner, "TBAV");
  EXPECT_EQ(s.scanner_path, "C:\\TBAV");
  EXPECT_EQ(s.uploaded_by_enabled, "Y");
  EXPECT_EQ(s.remove_replaced, "Y");
  EXPECT_EQ(s.nodediff_enabled, "N");
  EXPECT_EQ(s.import_file_id_diz, "Y");
  EXPECT_EQ(s.archiver_path, "C:\\ARC");
  EXPECT_EQ(s.inbound_path, "C:\\FD\\INBOUND");
  EXPECT_EQ(s.ext1_enabled, "N");
  // The switches leave these lines out of the file: with ext1_enabled "N" even the line of
  // ext2_enabled is absent, and its value stays empty.
  for (const std::string* absent :
       {&s.nodediff_archiver, &s.nodediff_delete, &s.nodediff_dir, &s.ext1_path, &s.ext1_name,
        &s.ext1_args, &s.ext2_enabled, &s.ext2_path, &s.ext2_name, &s.ext2_args}) {
    EXPECT_EQ(*absent, "");
  }

  AreaList list = find_area_list(TextReader::open(fs, kConfigFileName));
  EXPECT_TRUE(list.present);
  EXPECT_TRUE(list.with_uploader);
  std::vector<AreaEntry> entries = all_entries(std::move(list));
  ASSERT_EQ(entries.size(), 1u);
  expect_entry(entries[0], "NODELIST", "12", "SYSOP", "D:\\FILES\\NODELIST");
}

TEST(Settings, WritesATypicalConfigurationBackByteForByte) {
  TempDir dir;
  TempDirFileSystem fs(dir);
  dir.write("IN.CFG", crlf_lines(kTypicalConfig));
  TextReader in = TextReader::open(fs, "IN.CFG");
  // Reading drops a trailing backslash from the directories, so the round trip is exact only
  // because the paths in kTypicalConfig have none.
  Settings s = read_settings(in);
  TextWriter out = TextWriter::open(fs, kConfigFileName, TextWriter::Mode::write);
  write_settings_part(out, s);
  // The last argument has to agree with uploaded_by_enabled, here "Y", by which a reader takes
  // four lines per entry.
  write_area_entry(out, {"NODELIST", "12", "SYSOP", "D:\\FILES\\NODELIST"}, true);
  out.close();
  EXPECT_EQ(dir.read(kConfigFileName), crlf_lines(kTypicalConfig));
}

// One mix of switches. `name` becomes part of the gtest test name, so it may hold only letters,
// digits and underscores and must differ from the others.
struct PresenceCase {
  const char* name;
  const char* virus_scanner;
  const char* nodediff_enabled;
  const char* ext1_enabled;
  const char* ext2_enabled;
  int lines;  // setting lines before the separator
};

class SettingsPresenceTest : public testing::TestWithParam<PresenceCase> {};

// Written under the presence conditions, read back under the same ones: the
// line count is as expected and the file reads back to itself.
TEST_P(SettingsPresenceTest, WritesAndReadsThePresentLines) {
  const PresenceCase& c = GetParam();
  Settings s = full_settings();
  s.virus_scanner = c.virus_scanner;
  s.nodediff_enabled = c.nodediff_enabled;
  s.ext1_enabled = c.ext1_enabled;
  s.ext2_enabled = c.ext2_enabled;
  std::string part = settings_part_of(s);

  // Without a separator read_item would throw kInputPastEnd, so the counting loop below ends
  // either way.
  TextReader reader(part);
  int lines = 0;
  while (reader.read_item() != "---") ++lines;
  EXPECT_TRUE(reader.at_end());
  EXPECT_EQ(lines, c.lines);

  TextReader again(part);
  Settings read = read_settings(again);
  EXPECT_EQ(again.read_item(), "---");
  // The bytes are compared, not the fields: full_settings also fills values whose lines the
  // switches leave out, and those come back empty.
  EXPECT_EQ(settings_part_of(read), part);
}

// Ten lines are there in every case. A scanner other than "NONE" adds its path, nodediff "Y" adds
// three lines, ext1 "Y" four (path, name, arguments and the ext2 switch) and ext2 "Y" three: 10 +
// 1 + 3 + 4 + 3 = 21. With ext1 off the ext2 switch is not written, so its "Y" adds nothing. Case
// matters: "y" counts as off and "none" as a scanner.
INSTANTIATE_TEST_SUITE_P(
    Groups, SettingsPresenceTest,
    testing::Values(PresenceCase{"all_off", "NONE", "N", "N", "N", 10},
                    PresenceCase{"scanner_only", "TBAV", "N", "N", "N", 11},
                    PresenceCase{"all_on", "FPROT", "Y", "Y", "Y", 21},
                    PresenceCase{"second_utility_off", "TBAV", "Y", "Y", "N", 18},
                    PresenceCase{"second_without_first", "NONE", "N", "N", "Y", 10},
                    PresenceCase{"lower_case_y_is_not_y", "NONE", "y", "y", "y", 10},
                    PresenceCase{"scanner_other_than_none", "none", "N", "N", "N", 11}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(Settings, RemovesOneTrailingBackslashFromTheSixDirectories) {
  struct Case {
    const char* stored;
    const char* used;
  };
  for (Case c : {Case{"C:\\TBAV\\", "C:\\TBAV"}, Case{"C:\\TBAV\\\\", "C:\\TBAV\\"},
                 Case{"C:\\", "C:"}, Case{"C:\\TBAV", "C:\\TBAV"}, Case{"\\", ""}, Case{"", ""}}) {
    EXPECT_EQ(remove_trailing_backslash(c.stored), c.used) << c.stored;
  }

  // Every line of an all-on settings part ends in a backslash.
  std::vector<std::string> lines(21, "X\\");
  lines[2] = "TBAV";
  // The 7th, 14th and 18th settings are the nodediff, ext1 and ext2 switches. They have to be
  // exactly "Y", or the lines they govern would not be read and the text would not be used up.
  lines[6] = lines[13] = lines[17] = "Y";
  TextReader cfg(crlf_lines(lines));
  Settings s = read_settings(cfg);
  EXPECT_TRUE(cfg.at_end());
  for (const std::string* dir : {&s.scanner_path, &s.nodediff_dir, &s.archiver_path,
                                 &s.inbound_path, &s.ext1_path, &s.ext2_path}) {
    EXPECT_EQ(*dir, "X");
  }
  for (const std::string* other :
       {&s.log_level, &s.file_mode, &s.uploaded_by_enabled, &s.remove_replaced,
        &s.nodediff_archiver, &s.nodediff_delete, &s.import_file_id_diz, &s.ext1_name,
        &s.ext1_args, &s.ext2_name, &s.ext2_args}) {
    EXPECT_EQ(*other, "X\\");
  }
}

// A comma in a value is written as it stands but read as two items, so the
// values after it slide by one line; blanks at a value's ends are lost.
TEST(Settings, ACommaSlidesTheFollowingValues) {
  Settings s = full_settings();
  s.ext1_name = "  POST.EXE ";
  s.ext1_args = "/a,b";
  s.ext2_enabled = "N";
  std::string file = settings_part_of(s) + crlf_lines({"AREA", "1", "SYSOP", "D:\\AREA"});
  EXPECT_NE(file.find("\r\n/a,b\r\nN\r\n---\r\n"), std::string::npos);

  TextReader cfg(file);
  Settings read = read_settings(cfg);
  EXPECT_EQ(read.ext1_name, "POST.EXE");
  EXPECT_EQ(read.ext1_args, "/a");
  // The line "/a,b" gives two items, and the second lands here. As "b" is not "Y", no ext2 lines
  // are read, and the next item is the "N" written for this switch.
  EXPECT_EQ(read.ext2_enabled, "b");
  AreaList list = find_area_list(TextReader(file));
  EXPECT_FALSE(list.present);  // "N" stands where the separator belongs
  EXPECT_FALSE(read_area_entry(list));
}

// The utility's check agrees with what the field reader does to a line.
TEST(Settings, ValuesThatReadBackAsOneItem) {
  struct Case {
    const char* value;
    bool one_item;
  };
  for (const Case& c : std::initializer_list<Case>{{"D:\\FILES", true},
                                                   {"", true},
                                                   {"/a b \"c\"", true},
                                                   {"/a,b", false},
                                                   {",", false},
                                                   {"\"quoted\"", false},
                                                   {"\"", false}}) {
    EXPECT_EQ(reads_back_as_one_item(c.value), c.one_item) << c.value;
    // The NEXT line shows whether the value kept to its own line: "/a,b" leaves "b" to be read
    // before it, while a lone quote opens an item that runs over NEXT to the end.
    TextReader back(std::string(c.value) + "\r\nNEXT\r\n");
    bool read_back = back.read_item() == c.value && !back.at_end() && back.read_item() == "NEXT";
    EXPECT_EQ(read_back, c.one_item) << c.value;
  }
}

// Entries are read by the file's current uploaded_by_enabled; switching it
// after entries were written misaligns them, and the cut-short last entry
// matches nothing.
TEST(Settings, SwitchedUploaderSettingMisalignsTheList) {
  Settings with = full_settings();
  Settings without = full_settings();
  without.uploaded_by_enabled = "N";

  // Read in fours, the six lines give A, 1, D:\A, B, so a directory lands in uploader and the next
  // tag in area_dir; 2 and D:\B are too few for a second entry.
  std::string three_line_entries = crlf_lines({"A", "1", "D:\\A", "B", "2", "D:\\B"});
  std::vector<AreaEntry> read4 = entries_of(settings_part_of(with) + three_line_entries);
  ASSERT_EQ(read4.size(), 1u);
  expect_entry(read4[0], "A", "1", "D:\\A", "B");

  // Read in threes, the eight lines give A, 1, SYSOP and then D:\A, B, 2; the last two lines are
  // left over.
  std::string four_line_entries =
      crlf_lines({"A", "1", "SYSOP", "D:\\A", "B", "2", "SYSOP", "D:\\B"});
  std::vector<AreaEntry> read3 = entries_of(settings_part_of(without) + four_line_entries);
  ASSERT_EQ(read3.size(), 2u);
  expect_entry(read3[0], "A", "1", "", "SYSOP");
  expect_entry(read3[1], "D:\\A", "B", "", "2");
}

TEST(Settings, AreaListEnds) {
  std::string part = settings_part_of(full_settings());
  struct Case {
    const char* name;
    std::string after_part;
    std::size_t entries;
  };
  // An entry counts only when its four lines are there, though the last needs no line end.
  // Trailing blanks end the list without an error, and a Ctrl-Z cuts the text after "B", so the
  // second entry stays short.
  for (const Case& c : {
           Case{"empty_list", "", 0},
           Case{"empty_number", crlf_lines({"A", "", "SYSOP", "D:\\A"}), 1},
           Case{"two_entries", crlf_lines({"A", "1", "S", "D:\\A", "A", "2", "S", "D:\\B"}), 2},
           Case{"cut_inside_entry", crlf_lines({"A", "1", "S", "D:\\A", "B", "2"}), 1},
           Case{"last_line_unended", crlf_lines({"A", "1", "S"}) + "D:\\A", 1},
           Case{"trailing_blanks", crlf_lines({"A", "1", "S", "D:\\A"}) + "   ", 1},
           Case{"ctrl_z_inside_entry", crlf_lines({"A", "1", "S", "D:\\A", "B"}) + "\x1a" + "2", 1},
       }) {
    EXPECT_EQ(entries_of(part + c.after_part).size(), c.entries) << c.name;
  }
  std::vector<AreaEntry> kept = entries_of(part + crlf_lines({"A", "", "SYSOP", "D:\\A"}));
  expect_entry(kept.at(0), "A", "", "SYSOP", "D:\\A");
}

TEST(Settings, SeparatorMustBeginWithADash) {
  std::string part = settings_part_of(full_settings());
  std::string without_separator = part.substr(0, part.size() - 5);  // "---\r\n"
  std::string entry = crlf_lines({"A", "1", "S", "D:\\A"});
  EXPECT_EQ(entries_of(without_separator + crlf_lines({"-"}) + entry).size(), 1u);
  EXPECT_EQ(entries_of(without_separator + crlf_lines({"-- x"}) + entry).size(), 1u);
  // A wrong separator gives an empty list without an error, whereas a missing one makes
  // find_area_list fail with kInputPastEnd.
  EXPECT_EQ(entries_of(without_separator + crlf_lines({"==="}) + entry).size(), 0u);
}

TEST(Settings, ShortOrMissingFilesFail) {
  TempDir dir;
  TempDirFileSystem fs(dir);
  EXPECT_EQ(failure_of([&] { read_settings(fs); }), kFileNotFound);

  // Ten lines stop just before ext1_enabled, the last setting this configuration needs. Eleven are
  // a full settings part, and only the search for the separator runs past the end.
  std::vector<std::string> short_part(kTypicalConfig.begin(), kTypicalConfig.begin() + 10);
  dir.write(kConfigFileName, crlf_lines(short_part));
  EXPECT_EQ(failure_of([&] { read_settings(fs); }), kInputPastEnd);

  std::vector<std::string> no_separator(kTypicalConfig.begin(), kTypicalConfig.begin() + 11);
  dir.write(kConfigFileName, crlf_lines(no_separator));
  EXPECT_NO_THROW(read_settings(fs));
  EXPECT_EQ(failure_of([&] { find_area_list(TextReader::open(fs, kConfigFileName)); }),
            kInputPastEnd);
}

// The utility's load keeps values as they stand and survives a short file.
TEST(Settings, PartReadForTheUtilityKeepsRawValues) {
  std::vector<std::string> lines = kTypicalConfig;
  lines[3] = "c:\\tbav\\";  // lower case, trailing backslash
  TextReader full(crlf_lines(lines));
  SettingsPart part = read_settings_part(full);
  EXPECT_TRUE(part.complete);
  EXPECT_EQ(part.values.scanner_path, "c:\\tbav\\");
  EXPECT_EQ(part.values.inbound_path, "C:\\FD\\INBOUND");
  EXPECT_EQ(full.read_item(), "---");

  // With the scanner "NONE" there is no path line, so "Y" is uploaded_by_enabled. The line of two
  // blanks still counts as an item and gives an empty remove_replaced; the text ends before the
  // next setting, which clears `complete` instead of throwing.
  TextReader cut(crlf_lines({"1", "COPY", "NONE", "Y", "  "}));
  SettingsPart short_part = read_settings_part(cut);
  EXPECT_FALSE(short_part.complete);
  EXPECT_EQ(short_part.values.uploaded_by_enabled, "Y");
  EXPECT_EQ(short_part.values.remove_replaced, "");
}

TEST(Settings, LineTableNamesEachLine) {
  // The table is indexed from 0 while setting_value counts from 1, so index 16 is the 17th
  // setting. setting_value gives a reference, so it can also store.
  EXPECT_STREQ(setting_lines()[16].label, "Command Line - External Utility #1");
  Settings s = full_settings();
  EXPECT_EQ(setting_value(s, 8), "ARJ");
  setting_value(s, 21) = "/q";
  EXPECT_EQ(s.ext2_args, "/q");
}

}  // namespace
}  // namespace dromlex
