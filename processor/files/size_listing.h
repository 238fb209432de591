#pragma once
// Reading a file's size from a "dir" listing of it, in either listing
// style: without thousands separators ("DOS5") or with them ("DOS6").

#include <string>
#include <string_view>

#include "common/text_reader.h"

namespace dromlex {

enum class ListingStyle { dos5, dos6 };

// The listing's last item (empty for a listing without items).
std::string last_listing_item(TextReader listing);

// The style told by the listing's last item: "DOS5" when it is longer than
// 14 characters (the whole free-space number and "bytes free"), else "DOS6".
ListingStyle listing_style(std::string_view last_item);

// Reads the size summary item (the first item whose characters 3 to 6 are
// "file", else the last item) and the digits after it that the style needs,
// and returns the size text. Throws DosError(kInputPastEnd) when the listing
// ends before an item it needs.
std::string size_text_from_listing(TextReader& listing, ListingStyle style);

}  // namespace dromlex
