#include "processor/files/file_presence.h"

#include <gtest/gtest.h>

#include "processor/files/pipeline_step_fixture.h"

namespace dromlex {
namespace {

TEST(AcceptableFileName, ExcludesWhatCouldNameMoreThanOneInboundFile) {
  for (const char* bad : {"", " ", "A B.ZIP", "C:X", "\\X", "A/B", "*.*", "A?.ZIP", "a>b", "a<b", "a|b",
                          ".", "..", "A+B", "A;B", "A\tB", "LONGFILENAME"}) {
    EXPECT_FALSE(is_acceptable_file_name(bad)) << bad;
  }
  for (const char* good : {"FILE.ZIP", "file.zip", "NODEDIFF.A12", "README", "A-B_C.~1"}) {
    EXPECT_TRUE(is_acceptable_file_name(good)) << good;
  }
}

// A TIC that is gone by the time it is renamed (taken away while the run
// went on) must not be logged as renamed.
TEST_F(PipelineStepTest, RenameOfAVanishedTicIsNotClaimed) {
  run_.settings.log_level = "2";
  run_.tic.tic_name = "GONE    .TIC";
  EXPECT_EQ(handle_missing_file(run_), Next::tic);
  TextReader log = TextReader::open(run_.fs, "C:\\BBS\\RUN.LOG");
  EXPECT_EQ(log.read_item(),
            "12:00:00  ?? TOOL.ZIP was not found in the inbound directory! Could not rename GONE    .TIC to "
            "GONE    .BIC; it stays as it is.");
  EXPECT_TRUE(log.at_end());
}

}  // namespace
}  // namespace dromlex
