#include "processor/files/size_listing.h"

#include "processor/core/text_range.h"

namespace dromlex {

namespace {

bool is_summary_item(std::string_view item) { return characters(item, 3, 4) == "file"; }

// Style "DOS6": the number may be split at its commas into up to three items.
std::string dos6_size_text(TextReader& listing, const std::string& summary) {
  if (characters(summary, 25, 1) == "b") return characters(summary, 21, 3);
  std::string second = listing.read_item();
  if (characters(second, 5, 1) == "b") return last_characters(summary, 3) + characters(second, 1, 3);
  std::string third = listing.read_item();
  return last_characters(summary, 3) + second + characters(third, 1, 3);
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
