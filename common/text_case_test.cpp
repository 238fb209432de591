/*
 * Checks that only the 26 unaccented letters change case.
 */
#include "common/text_case.h"

#include <gtest/gtest.h>

namespace dromlex {
namespace {

TEST(TextCase, UpperCasesOnlyAsciiLetters) {
  EXPECT_EQ(to_upper_ascii("d:\\files\\new"), "D:\\FILES\\NEW");
  // The characters `, {, @ and [ stand just outside a-z and A-Z.
  EXPECT_EQ(to_upper_ascii("az AZ 09 `{@["), "AZ AZ 09 `{@[");
  std::string high;
  for (int c = 128; c < 256; ++c) high.push_back(static_cast<char>(c));  // 132 is a-umlaut
  EXPECT_EQ(to_upper_ascii(high), high);
  // The length is given because the literal holds a NUL.
  EXPECT_EQ(to_upper_ascii(std::string("a\0b", 3)), std::string("A\0B", 3));
}

TEST(TextCase, LowerCasesOnlyAsciiLetters) {
  EXPECT_EQ(to_lower_ascii("AZ az 09 `{@[\x8E"), "az az 09 `{@[\x8E");
}

}  // namespace
}  // namespace dromlex
