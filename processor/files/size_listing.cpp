#include "processor/files/size_listing.h"

#include "processor/core/text_range.h"

namespace dromlex {

namespace {

bool is_summary_item(std::string_view item) { return characters(item, 3, 4) == "file"; }

// The most comma groups a listed size has (2^64 has seven).
constexpr int kMostGroups = 7;

bool ends_the_number(std::string_view item) { return characters(item, 5, 1) == "b"; }

// A size of a thousand million bytes or more: four groups or more, the first
// of them after the summary item's last blank, each further one an item of
// its own up to the one that ends in "bytes".
std::string long_size_text(TextReader& listing, const std::string& summary, std::string text) {
  std::size_t blank = summary.rfind(' ');
  text.insert(0, blank == std::string::npos ? summary : summary.substr(blank + 1));
  for (int group = 4; group <= kMostGroups; ++group) {
    std::string next = listing.read_item();
    if (ends_the_number(next)) return text + characters(next, 1, 3);
    text += next;
  }
  return text;
}

// Style "DOS6": the number is split at its commas into items.
std::string dos6_size_text(TextReader& listing, const std::string& summary) {
  if (characters(summary, 25, 1) == "b") return characters(summary, 21, 3);
  std::string second = listing.read_item();
  if (ends_the_number(second)) return last_characters(summary, 3) + characters(second, 1, 3);
  std::string third = listing.read_item();
  if (ends_the_number(third)) return last_characters(summary, 3) + second + characters(third, 1, 3);
  return long_size_text(listing, summary, second + third);
}

}  // namespace

std::string last_listing_item(TextReader listing) {
  std::string last;
  while (!listing.at_end()) last = listing.read_item();
  return last;
}

ListingStyle listing_style(std::string_view last_item) {
  return last_item.size() > 14 ? ListingStyle::dos5 : ListingStyle::dos6;
}

std::string size_text_from_listing(TextReader& listing, ListingStyle style) {
  std::string summary;
  while (!listing.at_end()) {
    summary = listing.read_item();
    if (is_summary_item(summary)) break;
  }
  if (style == ListingStyle::dos5) return characters(summary, 11, 12);
  return dos6_size_text(listing, summary);
}

}  // namespace dromlex
