/*
 * Checks which reading read_tic_text gives a TIC and what record comes out of it. The cases are
 * tables of whole TIC texts: with_ends joins them from lines, read passes them through an
 * in-memory reader, and failure_of turns a DosError into text that can be compared. Results of the
 * keyword reading are held against written-out values in expect_keywords, while layout TICs,
 * loaded from fixture files, are held against what parse_tic makes of the same text.
 */
#include "processor/run/tic_choice.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "common/dos_error.h"

namespace dromlex {
namespace {

using Lines = std::vector<std::string>;

// The end is added after the last line too. Passing it separately lets one list of lines serve as
// a CR LF and as an LF text, which matters because read_tic_text sends a text with LF alone to the
// keywords before any layout is tried.
std::string with_ends(const Lines& lines, const char* end) {
  std::string text;
  for (const std::string& line : lines) text += line + end;
  return text;
}

// The reader is a temporary that is gone when this returns, so the result must own its strings and
// not point into the text.
ParsedTic read(std::string_view name, std::string text) { return read_tic_text(name, TextReader(std::move(text))); }

// The failure the reading of a TIC ends in, or "read" when it is read.
std::string failure_of(std::string_view name, std::string text) {
  // Only DosError is turned into text; any other exception leaves the function and fails the test.
  try {
    read(name, std::move(text));
    return "read";
  } catch (const DosError& e) {
    return e.what();
  }
}

// A TIC in the order one widely used current producer writes it.
const Lines kProducerOrder = {
    "Created by HTick, written by Max Levenkov", "File nodediff.a45", "Area NODEDIFF",
    "Areadesc Weekly nodelist differences",      "Desc Nodelist difference, day 045",
    "Ldesc Apply to NODELIST.038",               "Ldesc with an applier of your choice",
    "Replaces nodediff.a38",                     "From 2:5020/1",
    "To 2:5020/2",                               "Origin 2:5020/1",
    "Size 1234",                                 "Date 1703246400",
    "Crc 0a1b2c3d",                              "Path 2:5020/1 1703246400 Fri Dec 22 12:00:00 2023 UTC",
    "Seenby 2:5020/2",                           "Pw SeCrEt"};

// The same in the keyword order of the TIC standard.
const Lines kStandardOrder = {
    "Area NODEDIFF", "Areadesc Weekly nodelist differences", "Origin 2:5020/1", "From 2:5020/1",
    "To 2:5020/2",   "File nodediff.a45",                    "Lfile nodediff.a45",
    "Size 1234",     "Date 1703246400",                      "Desc Nodelist difference, day 045",
    "Ldesc Apply to NODELIST.038", "Ldesc with an applier of your choice", "Replaces nodediff.a38",
    "Crc 0A1B2C3D",  "Created by a ticker", "Path 2:5020/1 1703246400", "Seenby 2:5020/2", "Pw SeCrEt"};

// What a reading by keywords should give. The area is written as stored, upper-cased and cut;
// `replaces` lists the first and the further ones together in file order; `from` is held against
// from_address, not against the separate sender field.
struct Expected {
  std::string area;
  std::string file;
  std::string description;
  Lines replaces;
  std::string from;
};

// The dialect and the read_by_keywords flag are set in different places, the first by
// read_tic_text's helper and the second by read_tic_by_keywords, so both are checked. All checks
// are EXPECTs, so one wrong field does not hide the others.
void expect_keywords(const ParsedTic& got, const Expected& want) {
  EXPECT_EQ(got.dialect, TicDialect::Keywords);
  EXPECT_TRUE(got.record.read_by_keywords);
  EXPECT_EQ(got.record.area, want.area);
  EXPECT_EQ(got.record.file_name, want.file);
  EXPECT_EQ(got.record.description, want.description);
  EXPECT_EQ(all_replaces(got.record), want.replaces);
  EXPECT_EQ(got.record.from_address, want.from);
}

// The common result of kProducerOrder and kStandardOrder. The first comma in the description
// belongs to the Desc line itself; the other two come from joining the two Ldesc lines to it. The
// Areadesc text must not appear in it.
const Expected kNodeDiff = {"NODEDIFF", "nodediff.a45",
                            "Nodelist difference, day 045, Apply to NODELIST.038, with an applier of your choice",
                            {"nodediff.a38"}, "2:5020/1"};

TEST(TicChoice, TicsOfOtherProducersAreReadByTheirKeywords) {
  struct Case {
    const char* what;
    const char* name;
    std::string text;
    Expected want;
  };
  // The first cases give the same lines names beginning with 0, A and T, to show that the result
  // does not hang on the name. The later ones use B.TIC and each take up one rule of the keyword
  // reading, such as joining, cutting or keeping the first value.
  const Case cases[] = {
      {"producer order, hex name beginning with a digit", "0F3A9B12.TIC", with_ends(kProducerOrder, "\r\n"), kNodeDiff},
      {"producer order under an A name", "A1B2C3D4.TIC", with_ends(kProducerOrder, "\r\n"), kNodeDiff},
      {"producer order under a T name, LF line ends", "TE5F6A7B.TIC", with_ends(kProducerOrder, "\n"), kNodeDiff},
      {"standard order under a T name", "T1234567.TIC", with_ends(kStandardOrder, "\r\n"), kNodeDiff},
      {"standard order under an A name, LF line ends", "ABCDEF01.TIC", with_ends(kStandardOrder, "\n"), kNodeDiff},
      {"keywords in any case, blanks and tabs around values, unknown keywords ignored", "B.TIC",
       with_ends({"AREA  utils ", "fIlE\tTOOL.ZIP", "magic TOOL", "desc   A tool  ", "FROM 1:2/3", "x-custom 1"},
                 "\r\n"),
       {"UTILS", "TOOL.ZIP", "A tool", {}, "1:2/3"}},
      {"several Replaces, each kept in order", "B.TIC",
       with_ends({"Area UTILS", "File NEW.ZIP", "Replaces OLD1.ZIP", "Replaces OLD2.*", "Replaces OLD3.ZIP", "Desc d"},
                 "\n"),
       {"UTILS", "NEW.ZIP", "d", {"OLD1.ZIP", "OLD2.*", "OLD3.ZIP"}, ""}},
      {"Ldesc alone is the description; commas stay as written", "B.TIC",
       with_ends({"Area UTILS", "File NEW.ZIP", "Ldesc first,second", "Ldesc third"}, "\r\n"),
       {"UTILS", "NEW.ZIP", "first,second, third", {}, ""}},
      {"a long area tag is cut as the layouts cut it; a long file name kept whole", "B.TIC",
       with_ends({"Area fido_nodelist_zone2", "File Release notes 2024.txt"}, "\n"),
       {"FIDO_NODELIST_Z", "Release notes 2024.txt", "", {}, ""}},
      {"a keyword given twice keeps its first value", "B.TIC",
       with_ends({"Area ONE", "Area TWO", "File A.ZIP", "File B.ZIP", "From 1:1/1", "From 2:2/2"}, "\n"),
       {"ONE", "A.ZIP", "", {}, "1:1/1"}},
  };
  for (const Case& c : cases) {
    // The checks sit in a shared function, so without the trace a failure there would not tell
    // which row of the table it belongs to.
    SCOPED_TRACE(c.what);
    const ParsedTic got = read(c.name, c.text);
    EXPECT_EQ(got.record.tic_name, c.name);
    expect_keywords(got, c.want);
  }
}

// Covers the fields that expect_keywords leaves out. The password keeps its case here, as does the
// CRC; nothing in the reading folds them.
TEST(TicChoice, KeywordTicsCarryWhatTheLayoutsNeverRead) {
  const ParsedTic got = read("0F3A9B12.TIC", with_ends(kStandardOrder, "\n"));
  EXPECT_EQ(got.record.size, "1234");
  EXPECT_EQ(got.record.crc, "0A1B2C3D");
  EXPECT_EQ(got.record.password, "SeCrEt");
  EXPECT_EQ(got.record.long_name, "nodediff.a45");
  EXPECT_EQ(got.record.origin, "2:5020/1");
  // These three fields are optionals, so a TIC without the lines leaves them unset, which differs
  // from a line that is there with an empty value. Area and File alone are enough for a TIC to be
  // read.
  const ParsedTic bare = read("B.TIC", "Area A\nFile F\n");
  EXPECT_FALSE(bare.record.size || bare.record.crc || bare.record.password);
}

TEST(TicChoice, TicsWithoutAreaOrFileFailAsUnreadable) {
  struct Case {
    const char* what;
    const char* name;
    std::string text;
    const char* error;
  };
  // Area is asked for before File, so a TIC lacking both is told about Area. The empty text ends
  // in kInputPastEnd and not in a missing Area line, which shows that it stays with the layouts
  // instead of going to the keywords.
  const Case cases[] = {
      {"no Area", "0F3A9B12.TIC", with_ends({"File F.ZIP", "Desc d", "From 1:1/1"}, "\n"), "it has no Area line"},
      {"no File", "B.TIC", with_ends({"Created by x", "Area A", "Desc d"}, "\r\n"), "it has no File line"},
      {"an empty Area value", "B.TIC", with_ends({"Area", "File F"}, "\n"), "it has no Area line"},
      // Off its layout from its first line: what its keywords lack is told.
      {"off its layout and short", "TX.TIC", with_ends({"Created by x", "Desc d"}, "\r\n"), "it has no Area line"},
      {"empty", "B.TIC", "", kInputPastEnd},
  };
  for (const Case& c : cases) EXPECT_EQ(failure_of(c.name, c.text), c.error) << c.what;
}

// Every TIC that a layout reads with its key lines in place reads as the
// layout reads it, with the layout's label; only the values the layouts
// never read are added.
TEST(TicChoice, LayoutTicsReadExactlyAsTheirLayoutReadsThem) {
  // The first of each pair is the TIC list entry, its name padded with blanks to 8 characters; the
  // second is the file on disk. "TUTILS  .TIC" is thus loaded from TUTILS.TIC.
  const std::pair<const char*, const char*> fixtures[] = {
      {"TNODEDIF.TIC", "TNODEDIF.TIC"}, {"TUTILS  .TIC", "TUTILS.TIC"},
      {"ANEWUTIL.TIC", "ANEWUTIL.TIC"}, {"BGAMES  .TIC", "BGAMES.TIC"}};
  for (const auto& [name, fixture] : fixtures) {
    SCOPED_TRACE(fixture);
    // Binary mode keeps the CR LF ends as they are in the file. A translation to LF alone would
    // send the text to the keywords and defeat the comparison.
    std::ifstream file(std::string(DROMLEX_SOURCE_DIR) + "/processor/run/testdata/" + fixture, std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    // The reference comes from calling the layout parser directly on the same text, so this test
    // holds the choice to the parser's result, whatever that is, and does not itself judge whether
    // the parser is right.
    const ParsedTic layout = parse_tic(name, TextReader(text));
    const ParsedTic chosen = read(name, text);
    EXPECT_EQ(chosen.dialect, layout.dialect);
    EXPECT_FALSE(chosen.record.read_by_keywords);
    EXPECT_EQ(chosen.record.area, layout.record.area);
    EXPECT_EQ(chosen.record.file_name, layout.record.file_name);
    EXPECT_EQ(chosen.record.description, layout.record.description);
    EXPECT_EQ(chosen.record.replaces, layout.record.replaces);
    EXPECT_EQ(chosen.record.from_address, layout.record.from_address);
    // add_unpositioned_values runs on layout TICs as well; it must fill in values such as the CRC
    // without collecting Replaces lines.
    EXPECT_TRUE(chosen.record.further_replaces.empty());
    EXPECT_TRUE(chosen.record.crc.has_value());  // each of them carries a CRC line
  }
  // A layout TIC cut short still fails as the layout fails.
  EXPECT_EQ(failure_of("TX.TIC", with_ends({"Area x", "-", "From 1", "File F", "Desc d", "CRC 1"}, "\r\n")),
            kInputPastEnd);
}

// What the layouts would misread (a line at a key position that does not
// begin with the keyword expected there) is read by keywords instead.
TEST(TicChoice, ALineOffItsLayoutsKeyPositionMeansKeywords) {
  struct Case {
    const char* what;
    const char* name;
    Lines lines;
    Expected want;
  };
  // Each text has the lines a record needs, only not where the layout looks for them. The "-"
  // lines are no known keyword and must be ignored, and the order of the remaining lines must not
  // matter.
  const Case cases[] = {
      {"Tick with one line more before its replaces position", "T.TIC",
       {"Area UTILS", "Origin 1:1/1", "From 1:1/1", "File F.ZIP", "Desc d", "CRC 1", "Created by Tick v2.00", "-",
        "Seenby 1:1/1", "Seenby 1:1/2", "Replaces OLD.ZIP"},
       {"UTILS", "F.ZIP", "d", {"OLD.ZIP"}, "1:1/1"}},
      {"AllFix whose third line is no From line", "A.TIC",
       {"Area UTILS", "Origin 1:1/1", "To 1:1/2", "From 1:1/1", "-", "File F.ZIP", "Desc d", "Crc 1"},
       {"UTILS", "F.ZIP", "d", {}, "1:1/1"}},
      {"FileMgr whose description comes after the area", "B.TIC",
       {"File F.ZIP", "Area UTILS", "Desc d", "Crc 1", "-", "From 1:1/1"},
       {"UTILS", "F.ZIP", "d", {}, "1:1/1"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // With CR LF ends the check for LF alone cannot decide the matter, so only a layout whose keys
    // do not match can lead to the keyword reading expected here.
    expect_keywords(read(c.name, with_ends(c.lines, "\r\n")), c.want);
  }
}

}  // namespace
}  // namespace dromlex
