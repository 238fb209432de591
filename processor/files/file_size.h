#pragma once
// The size step: the size of the announced file, read from the command
// interpreter's "dir" listing of it (capture file filesize.cap).

#include <string>
#include <string_view>

#include "common/file_system.h"
#include "common/text_reader.h"
#include "processor/files/size_listing.h"
#include "processor/core/run.h"

namespace dromlex {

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
