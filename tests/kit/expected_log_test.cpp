/*
 * Checks that mask_times() replaces well-formed time texts and leaves near misses alone.
 */
#include "tests/kit/expected_log.h"

#include <gtest/gtest.h>

namespace dromlex::testing {
namespace {

TEST(ExpectedLog, MasksTimeTextsAndDateLinesOnly) {
  // The last two lines must stay: one has a four-digit year, the other single-digit time fields.
  const std::vector<std::string> lines = {"03-14-95", "~~~~~~~~", "21:05:33  >> Dromlex Firing up.",
                                          "              File:  X.ZIP", "03-14-1995", "1:2:3  x"};
  const std::vector<std::string> want = {"mm-dd-yy", "~~~~~~~~", "hh:mm:ss  >> Dromlex Firing up.",
                                         "              File:  X.ZIP", "03-14-1995", "1:2:3  x"};
  EXPECT_EQ(mask_times(lines), want);
}

}  // namespace
}  // namespace dromlex::testing
