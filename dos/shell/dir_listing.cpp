/*
 * Builds the text lines of a directory listing as strings with fixed columns; nothing is printed
 * here. Two small padding helpers and two width functions carry the layout, and the style chooses
 * between the widths and decides on thousands separators. The entry, summary and free-space
 * functions share these helpers, so a changed width moves several lines at once.
 */
#include "dos/shell/dir_listing.h"

#include <cstdio>
#include <cstdlib>

namespace dromlex {
namespace {

// Text longer than the width is kept whole and pushes the rest of the line to the right; digits
// are never cut off.
std::string right_aligned(std::string_view text, std::size_t width) {
  std::string out;
  if (text.size() < width) out.assign(width - text.size(), ' ');
  out += text;
  return out;
}

std::string left_aligned(std::string_view text, std::size_t width) {
  std::string out(text);
  if (out.size() < width) out.append(width - out.size(), ' ');
  return out;
}

// "MM-DD-YY  hh:mma" with the hour blank-padded on the 12-hour clock.
std::string date_and_time(std::time_t when) {
  std::tm local{};
  localtime_r(&when, &local);
  // Hour 0 gives 12 with "a", hour 12 gives 12 with "p", and hour 13 gives 1 with "p".
  int hour = local.tm_hour % 12 == 0 ? 12 : local.tm_hour % 12;
  char text[32];
  std::snprintf(text, sizeof text, "%02d-%02d-%02d  %2d:%02d%c", local.tm_mon + 1, local.tm_mday,
                local.tm_year % 100, hour, local.tm_min, local.tm_hour < 12 ? 'a' : 'p');
  return text;
}

std::size_t size_width(ListingStyle style) { return style == ListingStyle::dos5 ? 10 : 14; }
std::size_t bytes_end(ListingStyle style) { return style == ListingStyle::dos5 ? 28 : 31; }

}  // namespace

ListingStyle listing_style_for(const char* dos_version) {
  if (!dos_version || !*dos_version) return ListingStyle::dos6;
  char* end = nullptr;
  // Parsing stops at the first non-digit, so "5.0" gives 5. With "x" nothing is parsed, end stays
  // at the start, and style 6 is chosen.
  long major = std::strtol(dos_version, &end, 10);
  return end != dos_version && major <= 5 ? ListingStyle::dos5 : ListingStyle::dos6;
}

std::string listing_number(std::uint64_t value, ListingStyle style) {
  std::string digits = std::to_string(value);
  if (style == ListingStyle::dos5) return digits;
  std::string grouped;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    // A comma goes in when the digits still to come make whole groups of three: 1234567 gets one
    // before the 2 and one before the 5. The i > 0 test keeps 123 from becoming ",123".
    if (i > 0 && (digits.size() - i) % 3 == 0) grouped += ',';
    grouped += digits[i];
  }
  return grouped;
}

std::string listing_header(char drive, std::string_view directory, std::uint32_t serial) {
  char serial_text[16];
  // The two halves of the serial are printed apart: 0x1A2B3C4D becomes 1A2B-3C4D.
  std::snprintf(serial_text, sizeof serial_text, "%04X-%04X", serial >> 16, serial & 0xFFFF);
  std::string out = "\r\n Volume in drive ";
  out += drive;
  out += " has no label\r\n Volume Serial Number is ";
  out += serial_text;
  out += "\r\n Directory of ";
  out += directory;
  out += "\r\n\r\n";
  return out;
}

std::string listing_entry(std::string_view name, bool is_directory, std::uint64_t size,
                          std::time_t modified, ListingStyle style) {
  std::string out;
  std::size_t dot = name.find('.');
  // The dot entries are tested by name, because splitting them at their dot would lose it. Both
  // branches fill 12 columns, so the size starts at column 13.
  if (name == "." || name == ".." || dot == std::string_view::npos) {
    out = left_aligned(name, 12);
  } else {
    out = left_aligned(name.substr(0, dot), 8) + ' ' + left_aligned(name.substr(dot + 1), 3);
  }
  if (is_directory) {
    out += left_aligned(" <DIR>", size_width(style));
  } else {
    out += right_aligned(listing_number(size, style), size_width(style));
  }
  out += ' ';
  out += date_and_time(modified);
  out += "\r\n";
  return out;
}

// The count and " file(s)" take 17 columns, which leaves 28 - 17 = 11 for the bytes in style 5 and
// 31 - 17 = 14 in style 6, the leading blank included.
std::string listing_summary(std::uint64_t count, std::uint64_t bytes, ListingStyle style) {
  // A number as wide as its column or wider still stands after a blank, so
  // that a reader finds where it begins.
  return right_aligned(std::to_string(count), 9) + " file(s)" +
         right_aligned(" " + listing_number(bytes, style), bytes_end(style) - 17) + " bytes\r\n";
}

std::string listing_free(std::uint64_t free_bytes, ListingStyle style) {
  return right_aligned(listing_number(free_bytes, style), bytes_end(style)) + " bytes free\r\n";
}

}  // namespace dromlex
