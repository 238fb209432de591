/*
 * Feeds made-up "dir" listings through the same chain the size step uses: last item, style, size
 * text. The expected texts keep their padding, since the digits are cut out by character position;
 * a changed column in the listing would break them.
 */
#include "processor/files/size_listing.h"

#include <gtest/gtest.h>

#include "common/dos_error.h"

namespace dromlex {
namespace {

// A listing's summary and free lines as the interpreter prints them.
std::string listing(const std::string& summary, const std::string& free_line) {
  // The free-space line has to stay last, because the style is told from the listing's last item.
  return "\r\n Volume in drive C has no label\r\n Directory of C:\\IN\r\n\r\n"
         "FILE     ZIP ...\r\n" + summary + "\r\n" + free_line + "\r\n";
}

std::string size_text(const std::string& text) {
  TextReader reader(text);
  // The style needs a reader of its own: finding the last item reads to the end, while the size
  // must be read from the start.
  return size_text_from_listing(reader, listing_style(last_listing_item(TextReader(text))));
}

TEST(ListingStyle, FourteenCharactersOrFewerMeanSeparators) {
  // These two texts are 14 and 15 characters long, the two sides of the limit. With separators the
  // free number is split at its commas, so 12,345,678 leaves just "678 bytes free" as the last
  // item.
  EXPECT_EQ(listing_style("678 bytes free"), ListingStyle::dos6);
  EXPECT_EQ(listing_style("5678 bytes free"), ListingStyle::dos5);
  EXPECT_EQ(listing_style(""), ListingStyle::dos6);
}

TEST(SizeText, TakesTheDigitsAtTheirPositionsInEitherStyle) {
  const std::string free6 = "                     12,345,678 bytes free";
  const std::string free5 = "                    12345678 bytes free";
  // For 1,234 the summary item ends in "  1"; its last three characters plus the 234 of the next
  // item give "  1234". Without separators, twelve characters from the eleventh on are taken,
  // which for 1234 brings along " b".
  struct Case {
    std::string summary, free_line, text;
  } cases[] = {
      {"        1 file(s)           123 bytes", free6, "123"},
      {"        1 file(s)         1,234 bytes", free6, "  1234"},
      {"        1 file(s)     1,234,567 bytes", free6, "  1234567"},
      {"        1 file(s)       1234 bytes", free5, "      1234 b"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.summary);
    EXPECT_EQ(size_text(listing(c.summary, c.free_line)), c.text);
  }
}

// Sizes of a thousand million bytes and more, as the interpreter lists
// them in both styles (a number as wide as its column still stands after
// a blank), are read whole.
TEST(SizeText, SizesOfAnyLengthAreReadInEitherStyle) {
  // Four groups or more take the path that keeps all digits after the summary's last blank, so the
  // 12 of 12,345,678,901 stays whole. The 20-digit number has seven groups, the most that path
  // reads.
  const std::string free6 = "                     80,000,000,000 bytes free";
  const std::string free5 = "                    80000000000 bytes free";
  struct Case {
    std::string summary, free_line, digits;
  } cases[] = {
      {"        1 file(s)   999,999,999 bytes", free6, "999999999"},
      {"        1 file(s) 1,073,741,824 bytes", free6, "1073741824"},
      {"        1 file(s) 12,345,678,901 bytes", free6, "12345678901"},
      {"        1 file(s) 18,446,744,073,709,551,615 bytes", free6, "18446744073709551615"},
      {"        1 file(s) 1073741824 bytes", free5, "1073741824"},
      {"        1 file(s) 12345678901 bytes", free5, "12345678901"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.summary);
    const std::string text = size_text(listing(c.summary, c.free_line));
    const std::size_t first = text.find_first_not_of(' ');
    EXPECT_EQ(text.substr(first, c.digits.size()), c.digits);
    // The digits must end there or be followed by a blank: 1073741824 without separators yields
    // "1073741824 b", and a further digit would mean a misread size.
    EXPECT_TRUE(text.size() == first + c.digits.size() || text[first + c.digits.size()] == ' ') << text;
  }
}

TEST(SizeText, ListingThatEndsBeforeTheDigitsFails) {
  // No item has "file" in place, so the whole text is used up in the search. Its 14 characters
  // mean separators, and the read for a second group then runs past the end.
  EXPECT_THROW(size_text("File not found\r\n"), DosError);
}

}  // namespace
}  // namespace dromlex
