/*
 * Checks the listing lines in two ways: against exact text, and by reading them back as a consumer
 * would that splits lines at commas and picks characters by position. items_of and at imitate that
 * reader, and size_read_back uses them to recover the byte count from a summary line. A shifted
 * column therefore shows up as a wrong number, even where the line still looks right.
 */
#include "dos/shell/dir_listing.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace dromlex {
namespace {

// The items a field reader gives for one line: split at commas, leading
// blanks skipped, trailing blanks dropped.
std::vector<std::string> items_of(std::string line) {
  if (line.size() >= 2 && line.substr(line.size() - 2) == "\r\n") line.resize(line.size() - 2);
  std::vector<std::string> items;
  std::size_t start = 0;
  for (;;) {
    std::size_t comma = line.find(',', start);
    std::string item = line.substr(start, comma == std::string::npos ? comma : comma - start);
    // For an item of blanks only, the search gives npos and the whole item is erased. The next
    // line then gets npos + 1, which is 0, and erases from the start of an empty string, which is
    // allowed.
    item.erase(0, item.find_first_not_of(' '));
    item.erase(item.find_last_not_of(' ') + 1);
    items.push_back(item);
    if (comma == std::string::npos) return items;
    start = comma + 1;
  }
}

// 1-based character `n` of `item`, or '\0' past its end.
char at(const std::string& item, std::size_t n) { return n <= item.size() ? item[n - 1] : '\0'; }

// How the processor takes the size out of the summary line.
double size_read_back(const std::string& summary, ListingStyle style) {
  std::vector<std::string> items = items_of(summary);
  const std::string& first = items[0];
  // The leading blanks are gone, so a one-digit count puts "file" at offset 2. The fixed offsets
  // below rely on that too.
  EXPECT_EQ(first.substr(2, 4), "file");
  std::string text;
  if (style == ListingStyle::dos5) {
    // Ten columns of digits and the start of " bytes"; strtod stops at the blank after the number.
    text = first.substr(10, 12);
  } else if (at(first, 25) == 'b') {
    text = first.substr(20, 3);
  } else if (at(items.at(1), 5) == 'b') {
    // One comma: 1,234 splits into an item ending in "  1" and "234 bytes", which join to "
    // 1234".
    text = first.substr(first.size() - 3) + items[1].substr(0, 3);
  } else {
    // Two commas, as in 1,234,567: the middle item is a whole group of three. This covers sizes up
    // to 999,999,999.
    text = first.substr(first.size() - 3) + items.at(1) + items.at(2).substr(0, 3);
  }
  return std::strtod(text.c_str(), nullptr);
}

// The count is always 1 here, as size_read_back needs.
TEST(DirListing, SummaryLinesReadBackAsTheSizeInBothStyles) {
  for (std::uint64_t size : {0ull, 123ull, 1234ull, 999999ull, 1234567ull, 123456789ull}) {
    for (ListingStyle style : {ListingStyle::dos5, ListingStyle::dos6}) {
      std::string summary = listing_summary(1, size, style);
      EXPECT_EQ(size_read_back(summary, style), static_cast<double>(size))
          << summary << (style == ListingStyle::dos5 ? " (5)" : " (6)");
    }
  }
}

TEST(DirListing, SummaryAndFreeLinesKeepTheirColumns) {
  EXPECT_EQ(listing_summary(1, 123, ListingStyle::dos6), "        1 file(s)" + std::string(11, ' ') + "123 bytes\r\n");
  EXPECT_EQ(listing_summary(1, 1234, ListingStyle::dos6), "        1 file(s)" + std::string(9, ' ') + "1,234 bytes\r\n");
  EXPECT_EQ(listing_summary(1, 47845, ListingStyle::dos5), "        1 file(s)      47845 bytes\r\n");
  EXPECT_EQ(listing_summary(12, 0, ListingStyle::dos5), "       12 file(s)          0 bytes\r\n");
  // Style 6: 123 bytes read as "1 file(s)", 11 blanks, "123 bytes".
  EXPECT_EQ(items_of(listing_summary(1, 123, ListingStyle::dos6))[0], "1 file(s)           123 bytes");
  // The thousands separator splits the number, so the reader sees two items.
  EXPECT_EQ(items_of(listing_summary(1, 1234, ListingStyle::dos6)),
            (std::vector<std::string>{"1 file(s)" + std::string(9, ' ') + "1", "234 bytes"}));
  // The free line's last item selects the style: longer than 14 in style 5,
  // exactly 14 in style 6.
  for (std::uint64_t free : {1000ull, 65536ull, 12345678ull, 84273111040ull}) {
    // Without a comma the item is the whole line: 1000 gives "1000 bytes free", 15 characters. In
    // style 6 the last item is three digits and " bytes free", 3 + 11 = 14.
    EXPECT_GT(items_of(listing_free(free, ListingStyle::dos5)).back().size(), 14u) << free;
    EXPECT_EQ(items_of(listing_free(free, ListingStyle::dos6)).back().size(), 14u) << free;
  }
  // The 13 characters after the number are " bytes free" and CR LF.
  EXPECT_EQ(listing_free(12345678, ListingStyle::dos6).size(), 31u + 13u);
  EXPECT_EQ(listing_free(12345678, ListingStyle::dos5).size(), 28u + 13u);
}

TEST(DirListing, EntryLinesKeepTheirColumns) {
  // Entry times are shown in local time, so the zone is fixed before any line is built.
  setenv("TZ", "UTC", 1);
  tzset();
  std::time_t morning = 812528520;   // 1995-10-01 06:22 UTC
  std::time_t midnight = 812505600;  // 1995-10-01 00:00
  std::time_t afternoon = 812550300;  // 1995-10-01 12:25
  EXPECT_EQ(listing_entry("COMMAND.COM", false, 54645, morning, ListingStyle::dos6),
            "COMMAND  COM        54,645 10-01-95   6:22a\r\n");
  EXPECT_EQ(listing_entry("COMMAND.COM", false, 54645, morning, ListingStyle::dos5),
            "COMMAND  COM     54645 10-01-95   6:22a\r\n");
  EXPECT_EQ(listing_entry("AB.TIC", false, 0, midnight, ListingStyle::dos6),
            "AB       TIC             0 10-01-95  12:00a\r\n");
  EXPECT_EQ(listing_entry("README", false, 5, afternoon, ListingStyle::dos5),
            "README               5 10-01-95  12:25p\r\n");
  EXPECT_EQ(listing_entry("WRK", true, 0, afternoon, ListingStyle::dos6),
            "WRK          <DIR>         10-01-95  12:25p\r\n");
  EXPECT_EQ(listing_entry("..", true, 0, afternoon, ListingStyle::dos5),
            "..           <DIR>     10-01-95  12:25p\r\n");
  // The name and extension stay in columns 1-12 of the first item.
  EXPECT_EQ(items_of(listing_entry("A.TIC", false, 1234567, morning, ListingStyle::dos6))[0].substr(9, 3),
            "TIC");
}

TEST(DirListing, HeaderAndStyleSelection) {
  EXPECT_EQ(listing_header('C', "C:\\BBS", 0x1A2B3C4D),
            "\r\n Volume in drive C has no label\r\n Volume Serial Number is 1A2B-3C4D\r\n"
            " Directory of C:\\BBS\r\n\r\n");
  EXPECT_EQ(listing_style_for(nullptr), ListingStyle::dos6);
  EXPECT_EQ(listing_style_for(""), ListingStyle::dos6);
  EXPECT_EQ(listing_style_for("6"), ListingStyle::dos6);
  EXPECT_EQ(listing_style_for("5"), ListingStyle::dos5);
  // Only the number before the dot counts.
  EXPECT_EQ(listing_style_for("5.0"), ListingStyle::dos5);
  EXPECT_EQ(listing_style_for("x"), ListingStyle::dos6);
  EXPECT_EQ(listing_number(123456789, ListingStyle::dos6), "123,456,789");
  // Three digits are a full group, yet no comma may stand in front.
  EXPECT_EQ(listing_number(999, ListingStyle::dos6), "999");
  EXPECT_EQ(listing_number(123456789, ListingStyle::dos5), "123456789");
}

}  // namespace
}  // namespace dromlex
