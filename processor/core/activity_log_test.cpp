/*
 * Checks the level filter alone, as a table of settings against the three message levels; no log
 * is written.
 */
#include "processor/core/activity_log.h"

#include <gtest/gtest.h>

namespace dromlex {
namespace {

TEST(LogLevel, ExactTextSelectsTheMessages) {
  struct Case {
    const char* log_level;
    bool always, one, two;
  };
  // The setting is compared as text, not as a number: "3" does not include level two, and a stray
  // blank silences both optional levels.
  const Case cases[] = {
      {"0", true, false, false}, {"1", true, true, false}, {"2", true, true, true},
      {"3", true, false, false}, {"", true, false, false}, {" 2", true, false, false},
      {"2 ", true, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("log_level \"") + c.log_level + "\"");
    EXPECT_EQ(log_wanted(c.log_level, LogLevel::always), c.always);
    EXPECT_EQ(log_wanted(c.log_level, LogLevel::one), c.one);
    EXPECT_EQ(log_wanted(c.log_level, LogLevel::two), c.two);
  }
}

}  // namespace
}  // namespace dromlex
