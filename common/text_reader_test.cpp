/*
 * Checks that TextReader splits DOS text into items and numbers. Two tables of inputs go through
 * all_items and all_numbers, which read until at_end is true, and single tests cover failure on
 * leftover blanks, the consumed part of the text, lines ending in LF alone and opening through a
 * file system. Item and number reads share one position, so they can be mixed.
 */
#include "common/text_reader.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "common/dos_error.h"
#include "common/memory_file_system.h"
#include "common/text_testing.h"

namespace dromlex {
namespace {

// Every item of `contents`, read as the programs do: while the at-end test
// is false, read one item.
std::vector<std::string> all_items(std::string contents) {
  // at_end is still false when only blanks are left, and the next read would then throw, so no
  // table input may have just blanks after its last delimiter.
  TextReader reader(std::move(contents));
  std::vector<std::string> items;
  while (!reader.at_end()) items.push_back(reader.read_item());
  return items;
}

std::vector<float> all_numbers(std::string contents) {
  TextReader reader(std::move(contents));
  std::vector<float> numbers;
  while (!reader.at_end()) numbers.push_back(reader.read_number());
  return numbers;
}

struct ItemCase {
  const char* name;
  std::string contents;
  std::vector<std::string> items;
};

class FieldReaderTest : public testing::TestWithParam<ItemCase> {};

TEST_P(FieldReaderTest, ReadsItemsUntilAtEnd) {
  EXPECT_EQ(all_items(GetParam().contents), GetParam().items);
}

// A carriage return ends an item by itself: in "a\r\r\nb" the second one ends an empty item. After
// a closing quote no delimiter is needed, so in "\"q\"x" the x starts an item. Only blanks are
// skipped before the test for a quote, so a tab in front makes the quote plain text. "\x1a" is
// split from the text behind it because a "c" or "a" would be read as another hex digit.
INSTANTIATE_TEST_SUITE_P(
    Items, FieldReaderTest,
    testing::Values(
        ItemCase{"blanks_around_comma", "  abc  ,  def\r\n", {"abc", "def"}},
        ItemCase{"quoted_with_comma", "\"a, b\" , c\r\n", {"a, b", "c"}},
        ItemCase{"only_blanks", "   \r\n", {""}},
        ItemCase{"empty_line", "\r\n", {""}},
        ItemCase{"blanks_trimmed", "   D:\\FILES\\UTIL   \r\n", {"D:\\FILES\\UTIL"}},
        ItemCase{"last_line_unended", "a\r\nabc", {"a", "abc"}},
        ItemCase{"extra_empty_line", "a,b\r\n\r\n", {"a", "b", ""}},
        ItemCase{"line_feeds_alone", "a\nb\nc\n", {"abc"}},
        ItemCase{"line_feed_inside", "ab\ncd,e\r\n", {"abcd", "e"}},
        ItemCase{"commas_only", ",,\r\n", {"", "", ""}},
        ItemCase{"leading_tabs_dropped_trailing_tab_kept", "\t\tabc\t \r\n", {"abc\t"}},
        ItemCase{"inner_blanks_kept", " a  b \r\n", {"a  b"}},
        ItemCase{"carriage_return_alone", "a\rb", {"a", "b"}},
        ItemCase{"carriage_return_twice", "a\r\r\nb", {"a", "", "b"}},
        ItemCase{"quoted_spans_lines", "\"multi\r\nline\"\r\nnext\r\n", {"multi\r\nline", "next"}},
        ItemCase{"quoted_unterminated", "\"open, end", {"open, end"}},
        ItemCase{"quoted_then_other_character", "\"q\"x\r\n", {"q", "x"}},
        ItemCase{"quoted_empty", "\"\"\r\n", {""}},
        ItemCase{"quoted_then_blanks_and_line_end", "  \"x\"   \r\ny", {"x", "y"}},
        ItemCase{"quote_inside_plain_item", "a\"b,c\r\n", {"a\"b", "c"}},
        ItemCase{"tab_before_quote_is_plain", "\t\"a\"\r\n", {"\"a\""}},
        ItemCase{"ctrl_z_ends_file", std::string("a,b\x1a" "c\r\n"), {"a", "b"}},
        ItemCase{"ctrl_z_first", std::string("\x1a" "abc"), {}},
        ItemCase{"empty_file", "", {}}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(FieldReader, FailsWhenOnlyBlanksAreLeft) {
  struct Case {
    const char* contents;
    int items_before;  // items still readable
  };
  for (Case c : {Case{"", 0}, Case{"   ", 0}, Case{"a\r\n", 1}, Case{"a,   ", 1}}) {
    TextReader reader(c.contents);
    for (int i = 0; i < c.items_before; ++i) EXPECT_EQ(reader.read_item(), "a");
    const char* contents = c.contents;
    EXPECT_EQ(failure_of([&] { reader.read_item(); }), kInputPastEnd) << contents;
    EXPECT_EQ(failure_of([&] { reader.read_number(); }), kInputPastEnd) << contents;
    // The failed read has skipped the blanks, so at_end is true now even where it was false
    // before, as after the "a," of the last case.
    EXPECT_TRUE(reader.at_end());
  }
}

TEST(FieldReader, AtEndTurnsTrueAfterTheLastLineEnd) {
  TextReader reader("x\r\n");
  EXPECT_FALSE(reader.at_end());
  EXPECT_EQ(reader.read_item(), "x");
  EXPECT_TRUE(reader.at_end());
}

TEST(FieldReader, TextReadEndsAfterTheLastItemAndItsLineEnd) {
  TextReader reader("  a, b\r\nc\r\n\x1a" "d\r\n");
  EXPECT_EQ(reader.text(), "  a, b\r\nc\r\n");
  EXPECT_EQ(reader.text_read(), "");
  reader.read_item();
  // A read stops right after its delimiter; the blank before b belongs to the next read.
  EXPECT_EQ(reader.text_read(), "  a,");
  reader.read_item();
  EXPECT_EQ(reader.text_read(), "  a, b\r\n");
}

// Every byte but those the reader gives a meaning (CR, LF, Ctrl-Z, comma,
// and a quote, a blank or a tab at the start) comes back unchanged; inside
// quotes the comma, CR and LF do as well.
TEST(FieldReader, TellsLinesEndingInLfAlone) {
  struct Case {
    const char* text;
    bool lf_alone;
  };
  // The first LF is weighed against the first CR LF: in "1\nCOPY\r\n" they stand at 1 and 6, which
  // gives true; in "1\r\nCOPY\r\n" at 2 and 1, which gives false.
  for (const Case& c : {
           Case{"1\nCOPY\n", true},
           Case{"1\nCOPY\r\nNONE\r\n", true},  // before the first CR LF
           Case{"1\r\nCOPY\r\n", false},
           Case{"1\r\nCOPY\nNONE\r\n", false},  // after it: one item holding an LF
           Case{"1", false},
           Case{"", false},
       }) {
    EXPECT_EQ(lines_end_in_lf_alone(c.text), c.lf_alone) << c.text;
  }
}

TEST(FieldReader, PassesEveryOtherByteThrough) {
  std::string plain = every_plain_byte();
  EXPECT_EQ(all_items(plain + "\r\n"), std::vector<std::string>{plain});

  std::string quoted;
  for (int c = 0; c < 256; ++c) {
    // A quote would end the item and character 26 the whole text; the other 254 bytes, NUL
    // included, have to come back.
    if (c != '"' && c != 26) quoted.push_back(static_cast<char>(c));
  }
  EXPECT_EQ(all_items("\"" + quoted + "\"\r\n"), std::vector<std::string>{quoted});
}

struct NumberCase {
  const char* name;
  std::string contents;
  std::vector<float> numbers;
};

class NumberReaderTest : public testing::TestWithParam<NumberCase> {};

TEST_P(NumberReaderTest, ReadsNumbersUntilAtEnd) {
  EXPECT_EQ(all_numbers(GetParam().contents), GetParam().numbers);
}

constexpr float kMax = std::numeric_limits<float>::max();

// 16777217 is 2^24 + 1, which single precision cannot hold, so 16777216 comes back. 1e39 is beyond
// its range and saturates; the sign is put on afterwards, giving -kMax. The last exponent is too
// big even for double, where the lack of a minus sign tells overflow from underflow. An LF does
// not end a number item: "12\n34" is one item, and parsing stops at the LF, so 34 is passed over.
INSTANTIATE_TEST_SUITE_P(
    Numbers, NumberReaderTest,
    testing::Values(
        NumberCase{"blanks_around", "  1234  \r\n", {1234.0f}},
        NumberCase{"comma_splits", "1,234\r\n", {1.0f, 234.0f}},
        NumberCase{"blank_ends_item", "12 bytes\r\n", {12.0f, 0.0f}},
        NumberCase{"blanks_separate", "3 4  5\r\n6", {3.0f, 4.0f, 5.0f, 6.0f}},
        NumberCase{"stops_at_first_bad_character", "12abc,7\r\n", {12.0f, 7.0f}},
        NumberCase{"sign_point_exponent", "-3.5e2,+.5,5.,-.25E-1", {-350.0f, 0.5f, 5.0f, -0.025f}},
        NumberCase{"incomplete_exponent", "1e,2E+", {1.0f, 2.0f}},
        NumberCase{"no_digits", "abc,-,.,+e5", {0.0f, 0.0f, 0.0f, 0.0f}},
        NumberCase{"single_precision", "16777217,0.1", {16777216.0f, 0.1f}},
        NumberCase{"out_of_range", "1e39,-1e39,1e-50,1e99999999999999999999",
                   {kMax, -kMax, 0.0f, kMax}},
        NumberCase{"line_feed_stops_number", "12\n34\r\n", {12.0f}},
        NumberCase{"size_listing_column", "   4,096 bytes", {4.0f, 96.0f, 0.0f}}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(FieldReader, MixesItemsAndNumbers) {
  TextReader reader("FILE.ZIP  12345  01-31-96\r\nnext\r\n");
  // A blank ends a number item, so the name is used up as a 0. The date is read as an item because
  // as a number it would give 1.
  EXPECT_EQ(reader.read_number(), 0.0f);  // "FILE.ZIP"
  EXPECT_EQ(reader.read_number(), 12345.0f);
  EXPECT_EQ(reader.read_item(), "01-31-96");
  EXPECT_EQ(reader.read_item(), "next");
  EXPECT_TRUE(reader.at_end());
}

TEST(TextReaderOpen, ReadsThroughTheFileSystem) {
  MemoryFileSystem fs;
  fs.put("LIST.TXT", "one\r\ntwo\r\n");
  TextReader reader = TextReader::open(fs, "LIST.TXT");
  EXPECT_EQ(reader.read_item(), "one");
  EXPECT_EQ(reader.read_item(), "two");
  EXPECT_TRUE(reader.at_end());
  EXPECT_EQ(failure_of([&] { TextReader::open(fs, "MISSING.TXT"); }), kFileNotFound);
}

TEST(TextReaderOpen, ReadsLargeFilesWhole) {
  MemoryFileSystem fs;
  std::string big;
  // The lines come to 1,088,890 bytes, and the number in the last one shows that the end arrived
  // too.
  for (int i = 0; i < 100000; ++i) big += "LINE" + std::to_string(i) + "\r\n";
  fs.put("BIG", big);
  TextReader reader = TextReader::open(fs, "BIG");
  int count = 0;
  std::string last;
  while (!reader.at_end()) last = reader.read_item(), ++count;
  EXPECT_EQ(count, 100000);
  EXPECT_EQ(last, "LINE99999");
}

}  // namespace
}  // namespace dromlex
