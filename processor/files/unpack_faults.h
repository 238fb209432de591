#pragma once
// The faults of an unpacking that may pass, so that its TIC waits for a
// later run instead of being judged by it: a disk too full to unpack on,
// and an unpacker that was killed (see common/unpack_limits.h).

#include <optional>
#include <string>
#include <string_view>

#include "processor/core/run.h"

namespace dromlex {

// nullopt when the disk of the directory `dos_dir` has room to unpack on
// (kLeastRoomToUnpack free, or it cannot be told); otherwise why not, as
// "the disk of C:\ND is full".
std::optional<std::string> no_room_to_unpack(Run& run, const std::string& dos_dir);

// The reason of an unpacker `unpacker` (as the log names it, "Arj.Exe.")
// that a signal ended with `errorlevel`: "Arj.Exe was interrupted
// (errorlevel 137)".
std::string interrupted_reason(std::string_view unpacker, int errorlevel);

}  // namespace dromlex
