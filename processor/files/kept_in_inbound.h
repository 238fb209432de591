#pragma once
// A file that this run cannot take further for a reason that may pass (its
// scratch directory blocked, a full disk, an unpacker that was killed):
// file and TIC stay in the inbound directory as they are, for a later run.

#include <string>

#include "processor/core/run.h"

namespace dromlex {

// With the inbound directory current: `screen_text` on row 19 (colour 12)
// while the always entry `entry` ("  ?? ...") is written with the
// continuation line "FILE and TIC stay in the inbound directory."; a
// waiting File_Id.Diz is deleted. The loop goes on with the next TIC.
Next keep_in_inbound(Run& run, const std::string& screen_text, const std::string& entry);

// The entry for a scratch directory that could not be had: `obstacle` is
// what make_and_enter_scratch_directory said.
std::string no_scratch_directory_entry(Run& run, const std::string& obstacle);

// The entry for a file that could not be decompressed for `why`
// ("the disk of C:\ND is full").
std::string not_decompressed_entry(Run& run, const std::string& why);

}  // namespace dromlex
