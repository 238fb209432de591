/*
 * Checks the positional TIC layouts on whole texts: fixture files from testdata and small TICs
 * built line by line. A name and a text go through parse_tic, and expect_record compares the
 * outcome with an Expected row. The layout follows from the first letter of the name and the first
 * item, so the names in the tables are part of each case. Failing TICs are checked by the text of
 * their DosError.
 */
#include "processor/run/tic_parser.h"

#include <gtest/gtest.h>

#include <fstream>
#include <initializer_list>
#include <iterator>
#include <string>

#include "common/dos_error.h"

namespace dromlex {
namespace {

// A TIC of CR LF lines.
std::string tic_text(std::initializer_list<std::string_view> lines) {
  // Ends the last line too, so that a case fails for want of items and not for want of a final
  // line end.
  std::string text;
  for (std::string_view line : lines) {
    text += line;
    text += "\r\n";
  }
  return text;
}

// Calls the throwing entry point, so a DosError reaches the test unless the test catches it.
ParsedTic parse(std::string_view name, std::string text) { return parse_tic(name, TextReader(std::move(text))); }

// One row of expected values. The pointers refer to string literals, and the comparisons with
// std::string fields go by content.
struct Expected {
  // The name as the TIC list holds it, padded to eight characters before the dot ("TUTILS  .TIC"),
  // whereas the fixture on disk has no blanks in its name.
  const char* tic_name;
  // Empty in the LayoutRules rows, which bring their own text and read no file.
  const char* fixture;
  TicDialect dialect;
  const char* area;
  const char* file_name;
  const char* description;
  const char* replaces;
  const char* from_address;
};

// Uses EXPECT and not ASSERT, so one run reports all the fields that differ in a case.
void expect_record(const Expected& want, const ParsedTic& got) {
  EXPECT_EQ(got.dialect, want.dialect);
  EXPECT_EQ(got.record.tic_name, want.tic_name);
  EXPECT_EQ(got.record.area, want.area);
  EXPECT_EQ(got.record.file_name, want.file_name);
  EXPECT_EQ(got.record.description, want.description);
  EXPECT_EQ(got.record.replaces, want.replaces);
  EXPECT_EQ(got.record.from_address, want.from_address);
  // The parser never sees the file that the TIC announces, so the size keeps its default.
  EXPECT_EQ(got.record.file_size, 0);
}

TEST(TicParser, ReadsEachProducersTic) {
  // The names start with T, T, A and B. The two T rows share a layout up to the creator line,
  // whose characters 18 to 21 ("2.00" or not) separate TickV200 from TickV210.
  const Expected cases[] = {
      {"TNODEDIF.TIC", "TNODEDIF.TIC", TicDialect::TickV200, "NODEDIFF", "NODEDIFF.A45",
       "Weekly nodelist difference, zone 1", "NODEDIFF.A38", "1:234/5"},
      {"TUTILS  .TIC", "TUTILS.TIC", TicDialect::TickV210, "UTILS", "ARCVIEW2.ZIP",
       "Archive viewer, lists zip, arj and lzh files", "", "2:280/100"},
      {"ANEWUTIL.TIC", "ANEWUTIL.TIC", TicDialect::AllFix, "UTIL_DOS", "NEWUTIL.ZIP",
       "A new utility", "OLDUTIL.ZIP", "1:100/10"},
      {"BGAMES  .TIC", "BGAMES.TIC", TicDialect::FileMgr, "GAMES", "GAMES.ZIP",
       "Games collection, volume 2", "GAMES.ZIP", "1:300/1"},
  };
  for (const Expected& want : cases) {
    SCOPED_TRACE(want.fixture);
    const std::string path = std::string(DROMLEX_SOURCE_DIR) + "/processor/run/testdata/" + want.fixture;
    // Binary mode keeps the CR LF pairs as they are on disk; the reader needs them to end an item.
    // A fixture that can't be opened gives empty contents, and parse_tic then throws.
    std::ifstream file(path, std::ios::binary);
    std::string contents{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    expect_record(want, parse_tic(want.tic_name, TextReader(std::move(contents))));
  }
}

TEST(TicParser, LayoutRules) {
  // The text is kept as a std::string because tic_text builds it at run time; the Expected row
  // also supplies the name to parse under.
  struct Case {
    const char* what;
    std::string text;
    Expected want;
  };
  // Commas end items as line ends do, so "Desc a,b" arrives as two items and is joined again as
  // "a, b". Ten pieces is the limit: in the Tick case 1 to 10 are joined, 11 is skipped in place
  // of the CRC line, and the creator line comes next. Values are cut from character 6 (replaces
  // from 10) whatever the keyword is, so "Mxxx F.ZIP" gives "F.ZIP", "Zone ELEVEN" gives "ELEVEN"
  // and "Description text" loses "Descr". In the B case the first line, "Area x", is taken as the
  // file line and gives "x".
  const Case cases[] = {
      {"a Tick description with a comma gets one blank after it",
       tic_text({"Area x", "-", "From 1:1/1", "File F.ZIP", "Desc a,b", "CRC 1",
                 "Created by Tick v2.00", "-", "-", "Path 1:1/1"}),
       {"T.TIC", "", TicDialect::TickV200, "X", "F.ZIP", "a, b", "", "1:1/1"}},
      {"Tick: eleven pieces keep ten, the eleventh is dropped, the next is the creator",
       tic_text({"Area x", "-", "From 1", "File F", "Desc d,1,2,3,4,5,6,7,8,9,10,11",
                 "Created by Tick v2.00", "-", "-", "Replaces OLD.ZIP"}),
       {"T.TIC", "", TicDialect::TickV200, "X", "F", "d, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10", "OLD.ZIP",
        "1"}},
      {"an area is upper-cased and cut to 15 characters, the other fields to 12",
       tic_text({"Area a_very_long_area_name", "-", "From 1:234/567.89012", "File ABCDEFGH.ZIPX",
                 "Desc d", "CRC", "x", "-", "-", "-", "-", "Replaces VERYLONGNAME.ZIP"}),
       {"T.TIC", "", TicDialect::TickV210, "A_VERY_LONG_ARE", "ABCDEFGH.ZIP", "d", "VERYLONGNAME",
        "1:234/567.89"}},
      {"a T name whose first line is FileMgr's is read as FileMgr",
       tic_text({"Created by FileMgr GAMMA/0.31", "File F.ZIP", "Desc d", "Area A", "Crc 1", "-",
                 "From 1:2/3"}),
       {"T.TIC", "", TicDialect::FileMgr, "A", "F.ZIP", "d", "", "1:2/3"}},
      {"a B name is FileMgr whatever it holds; without Crc three items are ignored",
       tic_text({"Area x", "Desc d", "Desc e", "Area y", "1", "2", "3", "From 1:9/9"}),
       {"B.TIC", "", TicDialect::FileMgr, "Y", "x", "d, Desc e", "", "1:9/9"}},
      {"FileMgr: a second line beginning with D is the description, never replaces",
       tic_text({"File F.ZIP", "Description text", "Area A", "Crc 1", "-", "From 1"}),
       {"X.TIC", "", TicDialect::FileMgr, "A", "F.ZIP", "iption text", "", "1"}},
      {"FileMgr: after ten pieces without Area the next item is the area line",
       tic_text({"File F", "Desc d,1,2,3,4,5,6,7,8,9,10", "Zone ELEVEN", "Crc", "-", "From 1"}),
       {"X.TIC", "", TicDialect::FileMgr, "ELEVEN", "F", "d, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10", "",
        "1"}},
      {"AllFix: without a replaces line a leading M item is skipped once",
       tic_text({"Area a", "-", "From 1", "-", "-", "Magic X", "Mxxx F.ZIP", "Desc d", "Crc 1"}),
       {"A.TIC", "", TicDialect::AllFix, "A", "F.ZIP", "d", "", "1"}},
      {"AllFix: a replaces line not followed by M is followed by the file line",
       tic_text({"Area a", "-", "From 1", "-", "-", "Replaces R.ZIP", "File F.ZIP", "Desc d,e",
                 "Crc 1"}),
       {"A.TIC", "", TicDialect::AllFix, "A", "F.ZIP", "d, e", "R.ZIP", "1"}},
      {"AllFix: after ten pieces nothing more is read",
       tic_text({"Area a", "-", "From 1", "-", "-", "File F", "Desc d,1,2,3,4,5,6,7,8,9,10"}),
       {"A.TIC", "", TicDialect::AllFix, "A", "F", "d, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10", "", "1"}},
      {"a description line of four characters gives an empty description",
       tic_text({"File F", "Desc", "Area A", "Crc", "-", "From 1"}),
       {"X.TIC", "", TicDialect::FileMgr, "A", "F", "", "", "1"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // parse gets a copy of the text, since the cases are const.
    expect_record(c.want, parse(c.want.tic_name, c.text));
  }
}

// Each text stops its layout at a different point, and the expected message tells running out of
// items from a description that can't be cut.
TEST(TicParser, ShortOrBrokenTicsFail) {
  struct Case {
    const char* what;
    const char* name;
    std::string text;
    const char* error;
  };
  // The T case with six lines has its CRC but no creator line, so the next read passes the end.
  // With LF only, the whole text becomes the area item and nothing is left to skip. Ctrl-Z hides
  // the Area line while the pieces are still being joined. "Des" has three characters, one below
  // the minimum, and fails only after all items were read; "Desc" in LayoutRules is the shortest
  // that passes.
  const Case cases[] = {
      {"empty", "T.TIC", "", kInputPastEnd},
      {"truncated after the description", "TX.TIC",
       tic_text({"Area x", "-", "From 1", "File F", "Desc d", "CRC 1"}), kInputPastEnd},
      {"lines ending in LF only read as one item", "A.TIC",
       "Area a\n-\nFrom 1\n-\n-\nFile F\nDesc d\nCrc 1\n", kInputPastEnd},
      {"Ctrl-Z ends the file", "B.TIC",
       tic_text({"File F", "Desc d", "\x1a" "Area A", "Crc", "-", "From 1"}), kInputPastEnd},
      {"a description too short to cut", "X.TIC",
       tic_text({"File F", "Des", "Area A", "Crc", "-", "From 1"}), kIllegalFunctionCall},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    try {
      parse(c.name, c.text);
      // Reached only when nothing was thrown. An exception of another type isn't caught here and
      // fails the test through the framework.
      ADD_FAILURE() << "parsed";
    } catch (const DosError& e) {
      // Compares the characters; EXPECT_EQ on two C strings would compare their addresses.
      EXPECT_STREQ(e.what(), c.error);
    }
  }
}

// A huge description is cut at the limit; the lines after it are still read.
TEST(TicParser, HugeDescriptionIsCutAtTheLimit) {
  // Ten megabytes in a single item, with no comma in it, so no pieces are joined and the cut alone
  // shortens it.
  const std::string huge(10 * 1024 * 1024, 'x');
  const ParsedTic parsed = parse("B.TIC", tic_text({"File F", "Desc " + huge, "Area A", "Crc", "-",
                                                    "From 1"}));
  EXPECT_EQ(parsed.record.description, std::string(kDescriptionLimit, 'x'));
  // These two show that the cut shortens the field and doesn't disturb the position in the text.
  EXPECT_EQ(parsed.record.area, "A");
  EXPECT_EQ(parsed.record.from_address, "1");
}

// A quoted item runs over line ends; the texts that are logged stay one
// line each, so that a TIC cannot add lines to the log.
TEST(TicParser, QuotedItemsKeepTheLoggedTextsOnOneLine) {
  // The quotes keep CR LF inside the item. In the description the comma still ends "Desc Nice", so
  // the quoted part is joined as a piece.
  const ParsedTic parsed = parse("B.TIC", "File F\r\nDesc Nice,\"really\r\n01:02:03  ?? fake\"\r\n"
                                          "\"Area A\r\n?? x\"\r\nCrc\r\n-\r\n\"From 1\r\n?? y\"\r\n");
  // CR and LF become one blank each, hence the two blanks after "really".
  EXPECT_EQ(parsed.record.description, "Nice, really  01:02:03  ?? fake");
  // The text after the line end is part of the area as well, so it is upper-cased with it: "x"
  // becomes "X".
  EXPECT_EQ(parsed.record.area, "A  ?? X");
  EXPECT_EQ(parsed.record.from_address, "1  ?? y");
}

// The leading blank belongs to the label, because take_tic appends it directly to the TIC name.
TEST(TicParser, LabelsOfTheLayouts) {
  EXPECT_EQ(dialect_label(TicDialect::TickV200), " (Tick v2.00)");
  EXPECT_EQ(dialect_label(TicDialect::TickV210), " (Tick v2.10)");
  EXPECT_EQ(dialect_label(TicDialect::AllFix), " (AllFix)");
  EXPECT_EQ(dialect_label(TicDialect::FileMgr), " (Filemgr GAMMA/0.31)");
}

}  // namespace
}  // namespace dromlex
