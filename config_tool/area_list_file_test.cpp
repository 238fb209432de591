/*
 * Checks the changes to DROMLEX.CFG and AREACFG.CFG on real files in a temporary directory, both
 * byte by byte and through the reader that dromlex itself uses. The two views complete each other:
 * the bytes show that old lines were kept, the tags that entries still start where a reader looks
 * for them. Most cases write both files, append once and compare. The last one goes through the
 * remove path instead, reading the list and writing it back with one flag per entry.
 */
#include "config_tool/area_list_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/kit/temp_dir_file_system.h"
#include "common/text_reader.h"
#include "config_tool/area_testing.h"

namespace dromlex {
namespace {

// The area tags that dromlex finds in DROMLEX.CFG, in order.
std::vector<std::string> tags_dromlex_reads(FileSystem& fs) {
  AreaList list = find_area_list(TextReader::open(fs, kConfigFileName));
  // Any slip in the number of lines per entry shows up here as a wrong tag.
  std::vector<std::string> tags;
  while (auto entry = read_area_entry(list)) tags.push_back(entry->area_tag);
  return tags;
}

TEST(AreaListFile, AppendedEntriesFollowTheOldOnesForDromlex) {
  TempDir dir;
  TempDirFileSystem fs(dir);
  dir.write("DROMLEX.CFG", settings_part("Y") + crlf({"OLD", "1", "SYSOP", "D:\\OLD"}));
  add_to_area_work_file(fs, {"NEW1", "2", "", "D:\\NEW1"}, true);
  add_to_area_work_file(fs, {"NEW2", "", "JOE", "D:\\NEW2"}, true);
  // With the uploader setting at "Y" each entry takes four lines, and an empty uploader or second
  // item still takes its own line.
  EXPECT_EQ(dir.read("AREACFG.CFG"), crlf({"NEW1", "2", "", "D:\\NEW1", "NEW2", "", "JOE", "D:\\NEW2"}));
  EXPECT_EQ(append_area_work_file(fs), AddingResult::appended);
  EXPECT_EQ(tags_dromlex_reads(fs), (std::vector<std::string>{"OLD", "NEW1", "NEW2"}));
  EXPECT_FALSE(std::filesystem::exists(dir.file("AREACFG.CFG")));
}

// The file keeps every line it had; what a reader would not see after it
// is mended first.
TEST(AreaListFile, AppendingMendsTheEndOfTheFile) {
  const std::string part = settings_part("N");
  // The five characters cut off are the separator line, "---" with its CR LF.
  const std::string no_separator = part.substr(0, part.size() - 5);
  const std::string entry = crlf({"NEW", "", "D:\\NEW"});
  struct Case {
    const char* what;
    std::string before;
    std::string after;
  };
  // The fourth case lacks the last line end as well as the separator and must come out like the
  // third. In the fifth, everything from the Ctrl-Z on is left out of the new file, since new
  // entries written behind it would not be read.
  for (const Case& c : {
           Case{"a list", part + crlf({"A", "1", "D:\\A"}), part + crlf({"A", "1", "D:\\A"}) + entry},
           Case{"no last line end", part + "A\r\n1\r\nD:\\A", part + crlf({"A", "1", "D:\\A"}) + entry},
           Case{"no separator", no_separator, part + entry},
           Case{"no separator, no last line end", no_separator.substr(0, no_separator.size() - 2), part + entry},
           Case{"a Ctrl-Z after the list", part + "\x1a" "GARBAGE", part + entry},
       }) {
    TempDir dir;
    TempDirFileSystem fs(dir);
    dir.write("DROMLEX.CFG", c.before);
    dir.write("AREACFG.CFG", entry);
    EXPECT_EQ(append_area_work_file(fs), AddingResult::appended) << c.what;
    EXPECT_EQ(dir.read("DROMLEX.CFG"), c.after) << c.what;
  }
}

// A last entry cut short gets its missing items as empty lines, so that
// the new entries start where dromlex looks for a tag.
TEST(AreaListFile, AppendingCompletesACutLastEntry) {
  struct Case {
    const char* uploaded_by;
    std::string cut;     // what the file holds after the separator
    std::string padded;  // the same, completed
    std::string added;
  };
  // The first two cases hold two of three items and get one empty line, with or without a last
  // line end. In the third, B has one of four items and gets three; the fourth lacks only its
  // directory.
  for (const Case& c : {
           Case{"N", "A\r\n1\r\n", crlf({"A", "1", ""}), crlf({"NEW", "", "D:\\NEW"})},
           Case{"N", "A\r\n1", crlf({"A", "1", ""}), crlf({"NEW", "", "D:\\NEW"})},
           Case{"Y", crlf({"A", "1", "SYSOP", "D:\\A", "B"}), crlf({"A", "1", "SYSOP", "D:\\A", "B", "", "", ""}),
                crlf({"NEW", "", "JOE", "D:\\NEW"})},
           Case{"Y", crlf({"A", "1", "SYSOP"}), crlf({"A", "1", "SYSOP", ""}), crlf({"NEW", "", "JOE", "D:\\NEW"})},
       }) {
    TempDir dir;
    TempDirFileSystem fs(dir);
    dir.write("DROMLEX.CFG", settings_part(c.uploaded_by) + c.cut);
    dir.write("AREACFG.CFG", c.added);
    EXPECT_EQ(append_area_work_file(fs), AddingResult::appended) << c.cut;
    EXPECT_EQ(dir.read("DROMLEX.CFG"), settings_part(c.uploaded_by) + c.padded + c.added) << c.cut;
    // Unpadded, the first case would read "A", "1", "NEW" as one entry and take the empty line
    // after it for the next tag.
    EXPECT_EQ(tags_dromlex_reads(fs).back(), "NEW") << c.cut;
  }
}

TEST(AreaListFile, AFileThatCannotTakeAnAreaListKeepsTheWorkFile) {
  // The first file stops inside the settings part; the second has EXTRA where the separator
  // belongs.
  for (const char* file : {"1\r\nCOPY\r\n", "1\r\nCOPY\r\nNONE\r\nN\r\nY\r\nN\r\nN\r\nC:\\ARC\r\nC:\\IN\r\nN\r\nEXTRA\r\n"}) {
    TempDir dir;
    TempDirFileSystem fs(dir);
    dir.write("DROMLEX.CFG", file);
    dir.write("AREACFG.CFG", "NEW\r\n\r\nD:\\NEW\r\n");
    EXPECT_EQ(append_area_work_file(fs), AddingResult::no_settings_part);
    EXPECT_EQ(dir.read("DROMLEX.CFG"), file);
    // The waiting entry must survive the refusal, as it is stored nowhere else.
    EXPECT_EQ(dir.read("AREACFG.CFG"), "NEW\r\n\r\nD:\\NEW\r\n");
  }
}

TEST(AreaListFile, RemovedEntriesAreGoneForDromlexAndTheOthersKeepTheirOrder) {
  TempDir dir;
  TempDirFileSystem fs(dir);
  dir.write("DROMLEX.CFG", settings_part("N") + crlf({"A", "1", "D:\\A", "B", "2", "D:\\B", "C", "3", "D:\\C"}));
  // There is no AREACFG.CFG here, so the list is just the nine stored items in three entries.
  std::optional<StoredAreaList> list = read_stored_area_list(fs);
  ASSERT_TRUE(list);
  EXPECT_FALSE(list->with_uploader);
  ASSERT_EQ(list->entries.size(), 3u);
  EXPECT_EQ(to_area_entry(list->entries[1], false).area_dir, "D:\\B");
  // The flags go by position: the second one drops B.
  write_kept_entries(fs, *list, {true, false, true});
  EXPECT_EQ(tags_dromlex_reads(fs), (std::vector<std::string>{"A", "C"}));
}

}  // namespace
}  // namespace dromlex
