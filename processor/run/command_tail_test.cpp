/*
 * Pins how the tail is joined and read, with the edge cases of blanks, empty tails and dashes
 * inside names.
 */
#include "processor/run/command_tail.h"

#include <gtest/gtest.h>

namespace dromlex {
namespace {

TEST(CommandTail, JoinsArgumentsBySingleBlanks) {
  const char* argv[] = {"dromlex", "c:\\logs\\run", "two.log"};
  EXPECT_EQ(command_tail(3, argv), "c:\\logs\\run two.log");
  // An argc of 1 leaves the program name alone, so the tail is empty.
  EXPECT_EQ(command_tail(1, argv), "");
}

TEST(CommandTail, LogPathDropsLeadingBlanksAndUpperCasesAsciiOnly) {
  EXPECT_EQ(log_path_from_tail("  c:\\logs\\run.log "), "C:\\LOGS\\RUN.LOG ");
  // Byte 0x84 lies outside a to z and stays unchanged.
  EXPECT_EQ(log_path_from_tail("/var/log/dr\x84mlex.log"), "/VAR/LOG/DR\x84MLEX.LOG");
  EXPECT_EQ(log_path_from_tail("   "), "");
  EXPECT_EQ(log_path_from_tail(""), "");
}

TEST(CommandTail, SetupInAnyCase) {
  EXPECT_TRUE(is_setup_tail("setup"));
  EXPECT_TRUE(is_setup_tail(" SetUp "));
  // The word must match whole; "setup.log" is a log path.
  EXPECT_FALSE(is_setup_tail("setup.log"));
  EXPECT_FALSE(is_setup_tail("c:\\setup"));
  EXPECT_FALSE(is_setup_tail(""));
}

TEST(CommandTail, AWordBeginningWithADashIsAnOption) {
  EXPECT_TRUE(tail_has_option("--help"));
  EXPECT_TRUE(tail_has_option("  -x"));
  EXPECT_TRUE(tail_has_option("c:\\logs\\run.log --verbose"));
  // This dash follows "n", not a blank, so it starts no word.
  EXPECT_FALSE(tail_has_option("c:\\logs\\run-1.log"));
  EXPECT_FALSE(tail_has_option("/var/log/dromlex.log"));
  EXPECT_FALSE(tail_has_option(""));
}

}  // namespace
}  // namespace dromlex
