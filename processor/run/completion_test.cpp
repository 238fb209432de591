/*
 * Pins the exact text of the summary block, trailing blanks included, by calling summary_block
 * directly with counters filled in by hand, so no Run, log or file takes part.
 */
#include "processor/run/completion.h"

#include <gtest/gtest.h>

namespace dromlex {
namespace {

TEST(SummaryBlock, EmptyRunPrintsZeroEverywhere) {
  const std::vector<std::string> want = {
      "21:05:33  !! Process Successfully Completed.",
      "                 Number of Tics Processed....:  0 ",
      "                 Bad Tics Processed..........:  0 ",
      "                 NodeDiffs Processed.........:  0 ",
      "                 Tics Reported Virus Infected:  0 ",
      "                 0 File(s) Moved/Copied, Totaling 0 bytes.",
      " ",
      " ",
  };
  EXPECT_EQ(summary_block(RunCounters{}, "21:05:33"), want);
}

TEST(SummaryBlock, CountersInTheNumberFormat) {
  RunCounters counters;
  counters.tics_processed = 3;
  counters.bad_tics = 1;
  counters.nodediffs_processed = 1;
  counters.virus_tics = 12;
  counters.files_placed = 2;
  counters.bytes_placed = 12345678;
  counters.dic_renames = 2;  // never reported
  const std::vector<std::string> block = summary_block(counters, "00:00:01");
  // ASSERT rather than EXPECT: a shorter block must end the test here, before the indexing below
  // reads past the end of the vector.
  ASSERT_EQ(block.size(), 8u);
  EXPECT_EQ(block[1], "                 Number of Tics Processed....:  3 ");
  EXPECT_EQ(block[2], "                 Bad Tics Processed..........:  1 ");
  EXPECT_EQ(block[3], "                 NodeDiffs Processed.........:  1 ");
  EXPECT_EQ(block[4], "                 Tics Reported Virus Infected:  12 ");
  // The number format keeps seven significant digits, so the eight of 12345678 are rounded to
  // 1.234568 with exponent 7, while a small count such as 12 prints plainly.
  EXPECT_EQ(block[5], "                 2 File(s) Moved/Copied, Totaling 1.234568E+07 bytes.");
}

}  // namespace
}  // namespace dromlex
