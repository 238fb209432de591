/*
 * Rebuilds a listing item as a list entry: "UTILS", four blanks and "TIC" give "UTILS   .TIC".
 */
#include "processor/run/tic_list_entry.h"

namespace dromlex {

std::optional<std::string> tic_list_entry(std::string_view listing_item) {
  if (listing_item.size() < 12 || listing_item.substr(9, 3) != "TIC") return std::nullopt;
  std::string entry(listing_item.substr(0, 8));
  entry += ".TIC";
  return entry;
}

}  // namespace dromlex
