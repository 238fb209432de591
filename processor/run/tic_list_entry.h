#pragma once
// Reading the "dir *.tic" listing into TIC list entries.

#include <optional>
#include <string>
#include <string_view>

namespace dromlex {

// The 12-character entry for one item of a "dir *.tic" listing, or nullopt
// when characters 10 to 12 of the item are not "TIC".
std::optional<std::string> tic_list_entry(std::string_view listing_item);

}  // namespace dromlex
