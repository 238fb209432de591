/*
 * Tests the CRC helpers by themselves, then the check within the whole pipeline on real files in a
 * test directory. The fixture's TOOL.ZIP has 4 bytes and CRC 20F33ED1, so a test makes a mismatch
 * by changing the TIC, not the file. Results are read from the log, the directories and the
 * counters.
 */
#include "processor/files/announced_file_check.h"

#include <filesystem>
#include <fstream>
#include <iterator>

#include <gtest/gtest.h>

#include "processor/core/late_file_window.h"
#include "processor/files/file_pipeline.h"
#include "processor/files/pipeline_step_fixture.h"

namespace dromlex {
namespace {

namespace fs = std::filesystem;

TEST(FileCrc, IsTheZipCrc32OfTheWholeFile) {
  StringFileReader check("123456789");
  EXPECT_EQ(crc32_of(check), 0xCBF43926u);
  StringFileReader empty("");
  EXPECT_EQ(crc32_of(empty), 0u);
  // 3,145,745 bytes, more than three times the read buffer of 1,048,576, so the CRC has to carry
  // over from read to read.
  const std::string big(3 * 1024 * 1024 + 17, 'x');  // more than one read
  StringFileReader whole(big);
  EXPECT_EQ(crc32_of(whole), 0xB72FA78Du);
}

TEST(FileCrc, CrcValuesAreHexadecimalInAnyCase) {
  EXPECT_EQ(parse_crc("CBF43926"), 0xCBF43926u);
  EXPECT_EQ(parse_crc("cbf43926"), 0xCBF43926u);
  EXPECT_EQ(parse_crc("0"), 0u);
  EXPECT_EQ(parse_crc("ABC"), 0xABCu);
  // "CBF439261" fails by its nine digits; "0xCBF439" has only eight characters and fails by its x.
  // "12 34" must not be taken as 12.
  for (const char* bad : {"", "CBF439261", "0xCBF439", "12 34", "-1", "G"}) {
    EXPECT_EQ(parse_crc(bad), std::nullopt) << bad;
  }
}

// Marks the TIC as read by keywords, so the check applies without any links file; a test of layout
// TICs has to undo this.
class FileCheckTest : public PipelineStepTest {
 protected:
  void SetUp() override {
    PipelineStepTest::SetUp();
    run_.tic.read_by_keywords = true;
  }
  std::string log() const {
    std::ifstream in(root_ / "BBS" / "RUN.LOG", std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  bool placed() const { return fs::exists(root_ / "FILES" / "UTILS" / "TOOL.ZIP"); }
};

TEST_F(FileCheckTest, AMatchingFileIsPlacedWhateverTheCaseOfItsCrc) {
  run_.tic.size = "4";
  run_.tic.crc = "20f33ed1";
  EXPECT_EQ(run_file_pipeline(run_), Next::tic);
  EXPECT_TRUE(placed());
  EXPECT_EQ(log().find("??"), std::string::npos) << log();
}

TEST_F(FileCheckTest, AMismatchPlacesAndDeletesNothingAndTheTicWaitsForItsFile) {
  struct Case {
    const char* what;
    std::optional<std::string> size;
    std::optional<std::string> crc;
    const char* entry;
  };
  // The second case has the right CRC and a wrong size: its entry must end after the sizes, which
  // shows that the comparison stopped there. The third gives no size, so only the CRC is named,
  // with the unreadable text in quotes.
  const Case cases[] = {
      {"wrong CRC", "4", "1A2B3C4D",
       "  ?? TOOL.ZIP is not the file T1      .TIC announces: expected size 4, CRC 1A2B3C4D, found size 4, CRC "
       "20F33ED1!\r\n               T1      .TIC waits for the file until "},
      {"cut short: the size tells, the file is not read", "40", "20F33ED1",
       "  ?? TOOL.ZIP is not the file T1      .TIC announces: expected size 40, found size 4!\r\n"},
      {"a Crc that is no number", std::nullopt, "xyz",
       "  ?? TOOL.ZIP is not the file T1      .TIC announces: expected CRC \"xyz\", found CRC 20F33ED1!\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Starts each case with an empty log, so that an entry of an earlier case cannot satisfy the
    // search.
    fs::remove(root_ / "BBS" / "RUN.LOG");
    run_.tic.size = c.size;
    run_.tic.crc = c.crc;
    EXPECT_EQ(run_file_pipeline(run_), Next::tic);
    EXPECT_NE(log().find(c.entry), std::string::npos) << log();
    EXPECT_FALSE(placed());
    EXPECT_TRUE(fs::exists(root_ / "IN" / "TOOL.ZIP"));
    EXPECT_TRUE(fs::exists(root_ / "IN" / "T1.TIC"));
    // A waiting TIC counts neither as processed nor as bad, since a later run will handle it
    // again.
    EXPECT_EQ(run_.counters.tics_processed, 0);
    EXPECT_EQ(run_.counters.bad_tics, 0);
  }
}

TEST_F(FileCheckTest, AfterTheWindowAMismatchedTicIsSetAsideAsBad) {
  AfterLateFileWindowClock later;
  // The clock is handed over when a Run is made, so a later time needs a second Run. It shares the
  // file system and shell, and the fields the pipeline needs are copied over.
  dromlex::Run run(fs_, shell_, screen_, later);
  run.start_dir = run_.start_dir;
  run.log_file = run_.log_file;
  run.settings = run_.settings;
  run.tic = run_.tic;
  run.tic.crc = "1A2B3C4D";
  // announced_file is not among the copied fields, so it is taken anew for this Run.
  remember_announced_file(run);
  EXPECT_EQ(run_file_pipeline(run), Next::tic);
  EXPECT_NE(log().find("found CRC 20F33ED1!\r\n               Renamed T1      .TIC to T1      .BAD.\r\n"),
            std::string::npos)
      << log();
  EXPECT_FALSE(placed());
  EXPECT_TRUE(fs::exists(root_ / "IN" / "TOOL.ZIP"));
  EXPECT_TRUE(fs::exists(root_ / "IN" / "T1.BAD"));
  EXPECT_EQ(run.counters.bad_tics, 1);
}

// The same wrong CRC is used twice: without the Crc option the result is nullopt because no check
// is made, not because the file matches. With it the mismatch shows, and the TIC keeps its name
// while it waits.
TEST_F(FileCheckTest, LayoutTicsAreCheckedOnlyWhenTheirLinkAsks) {
  run_.tic.read_by_keywords = false;
  run_.tic.crc = "1A2B3C4D";
  run_.links = parse_links("Link 2:2/0 - Replaces\n");
  EXPECT_EQ(check_announced_file(run_), std::nullopt);
  run_.links = parse_links("Link 2:2/0 - Crc\n");
  EXPECT_EQ(check_announced_file(run_), Next::tic);
  EXPECT_TRUE(fs::exists(root_ / "IN" / "T1.TIC"));
}

}  // namespace
}  // namespace dromlex
