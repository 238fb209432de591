/*
 * Checks format_number against tables of values and their exact text, blanks included. One
 * parameterised test runs each row of both tables, so a new case needs only a new row; values that
 * are not finite have a test of their own.
 */
#include "common/number_format.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace dromlex {
namespace {

struct FormatCase {
  float value;
  const char* text;
};

class NumberFormatTest : public testing::TestWithParam<FormatCase> {};

TEST_P(NumberFormatTest, FormatsAsSevenDigitSingle) {
  // The value is streamed so that a failure shows which row it came from.
  EXPECT_EQ(format_number(GetParam().value), GetParam().text) << GetParam().value;
}

// 9999999 has seven digits before the point and stays fixed; 10000000 has eight and takes an
// exponent. A float cannot hold 16777217, so that row really formats 16777216.
INSTANTIATE_TEST_SUITE_P(
    Examples, NumberFormatTest,
    testing::Values(FormatCase{0.0f, " 0 "}, FormatCase{42.0f, " 42 "}, FormatCase{-3.0f, "-3 "},
                    FormatCase{0.5f, " .5 "}, FormatCase{0.05f, " .05 "},
                    FormatCase{1234567.0f, " 1234567 "}, FormatCase{9999999.0f, " 9999999 "},
                    FormatCase{10000000.0f, " 1E+07 "}, FormatCase{12345678.0f, " 1.234568E+07 "},
                    FormatCase{16777217.0f, " 1.677722E+07 "}));

// With n digits kept and E before the point, .012 has E = -1 and n = 2, giving -3 and fixed
// notation; 0.01234567 has n = 7, giving -8 and an exponent. 1234568.5 tells half up from half
// even, which would give 1234568. Negative zero prints without a minus.
INSTANTIATE_TEST_SUITE_P(
    Boundaries, NumberFormatTest,
    testing::Values(
        // Whole numbers: fixed up to seven digits before the point.
        FormatCase{1.0f, " 1 "}, FormatCase{100.0f, " 100 "}, FormatCase{1020.0f, " 1020 "}, FormatCase{1000000.0f, " 1000000 "},
        FormatCase{-9999999.0f, "-9999999 "}, FormatCase{-10000000.0f, "-1E+07 "},
        FormatCase{20000000.0f, " 2E+07 "}, FormatCase{16777216.0f, " 1.677722E+07 "},
        FormatCase{4294967296.0f, " 4.294967E+09 "}, FormatCase{1.0e20f, " 1E+20 "},
        // Rounding to seven digits, half up, carrying into a new digit.
        FormatCase{123456.7f, " 123456.7 "}, FormatCase{1234567.5f, " 1234568 "},
        FormatCase{1234568.5f, " 1234569 "}, FormatCase{0.01f, " .01 "},
        FormatCase{1e-6f, " .000001 "}, FormatCase{1e11f, " 1E+11 "},
        FormatCase{99999999.0f, " 1E+08 "}, FormatCase{3.1415927f, " 3.141593 "},
        FormatCase{0.1f, " .1 "}, FormatCase{1.5f, " 1.5 "}, FormatCase{-2.25f, "-2.25 "},
        FormatCase{1.0f / 3.0f, " .3333333 "}, FormatCase{2.0f / 3.0f, " .6666667 "},
        // Below 1: no leading zero; fixed while E - n stays at -7 or above.
        FormatCase{0.1234567f, " .1234567 "}, FormatCase{0.01234567f, " 1.234567E-02 "},
        FormatCase{0.012f, " .012 "}, FormatCase{1e-7f, " .0000001 "},
        FormatCase{1e-8f, " 1E-08 "}, FormatCase{-1e-8f, "-1E-08 "},
        FormatCase{1.5e-7f, " 1.5E-07 "}, FormatCase{0.0000015f, " .0000015 "},
        // Far ends of the single-precision range.
        FormatCase{std::numeric_limits<float>::max(), " 3.402823E+38 "},
        FormatCase{std::numeric_limits<float>::denorm_min(), " 1.401298E-45 "},
        FormatCase{-0.0f, " 0 "}));

// Infinity keeps its sign, while NaN has a blank in the sign position.
TEST(NumberFormat, NonFiniteValuesStillGiveText) {
  EXPECT_EQ(format_number(std::numeric_limits<float>::infinity()), " INF ");
  EXPECT_EQ(format_number(-std::numeric_limits<float>::infinity()), "-INF ");
  EXPECT_EQ(format_number(std::nanf("")), " NAN ");
}

}  // namespace
}  // namespace dromlex
