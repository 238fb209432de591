#pragma once
// The size of the announced file, read from the command interpreter's "dir"
// listing of it (capture file filesize.cap) in either listing style: without
// thousands separators ("DOS5") or with them ("DOS6").

#include <string>
#include <string_view>

#include "common/file_system.h"
#include "common/text_reader.h"
#include "processor/run/run.h"

namespace dromlex {

enum class ListingStyle { dos5, dos6 };

// The style told by the listing's last item: "DOS5" when it is longer than
// 14 characters (the whole free-space number and "bytes free"), else "DOS6".
ListingStyle listing_style(std::string_view last_item);

// Reads the size summary item (the first item whose characters 3 to 6 are
// "file", else the last item) and the digits after it that the style needs,
// and returns the size text. Throws DosError(kInputPastEnd) when the listing
// ends before an item it needs.
std::string size_text_from_listing(TextReader& listing, ListingStyle style);

// Turns `text` into a number the way the processor does: written as the one
// line of the scratch file `scratch_name` in the current directory, read
// back as one number item, the file deleted. Throws DosError when the file
// cannot be written or holds no number item (the file is deleted anyway).
float number_through_scratch_file(FileSystem& fs, std::string_view scratch_name,
                                  std::string_view text);

// Runs "dir " + file_name + " >filesize.cap" in the current (inbound)
// directory and sets run.tic.file_size from the listing. filesize.cap is
// deleted in both styles. False on any failure; the caller treats the file
// as missing.
bool determine_file_size(Run& run);

}  // namespace dromlex
