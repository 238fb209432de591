#include "processor/files/size_listing.h"

#include <gtest/gtest.h>

#include "common/dos_error.h"

namespace dromlex {
namespace {

// A listing's summary and free lines as the interpreter prints them.
std::string listing(const std::string& summary, const std::string& free_line) {
  return "\r\n Volume in drive C has no label\r\n Directory of C:\\IN\r\n\r\n"
         "FILE     ZIP ...\r\n" + summary + "\r\n" + free_line + "\r\n";
}

std::string size_text(const std::string& text) {
  TextReader reader(text);
  return size_text_from_listing(reader, listing_style(last_listing_item(TextReader(text))));
}

TEST(ListingStyle, FourteenCharactersOrFewerMeanSeparators) {
  EXPECT_EQ(listing_style("678 bytes free"), ListingStyle::dos6);
  EXPECT_EQ(listing_style("5678 bytes free"), ListingStyle::dos5);
  EXPECT_EQ(listing_style(""), ListingStyle::dos6);
}

TEST(SizeText, TakesTheDigitsAtTheirPositionsInEitherStyle) {
  const std::string free6 = "                     12,345,678 bytes free";
  const std::string free5 = "                    12345678 bytes free";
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

TEST(SizeText, ListingThatEndsBeforeTheDigitsFails) {
  EXPECT_THROW(size_text("File not found\r\n"), DosError);
}

}  // namespace
}  // namespace dromlex
