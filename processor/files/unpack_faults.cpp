/*
 * Puts unpacking faults into words for the caller; nothing is logged or shown here.
 */
#include "processor/files/unpack_faults.h"

#include "common/dos_error.h"
#include "common/unpack_limits.h"

namespace dromlex {

std::optional<std::string> no_room_to_unpack(Run& run, const std::string& dos_dir) {
  try {
    // Exactly kLeastRoomToUnpack bytes free still count as room.
    if (run.fs.free_bytes(dos_dir) >= kLeastRoomToUnpack) return std::nullopt;
  } catch (const DosError&) {
    return std::nullopt;  // no such directory: the unpacker says so
  }
  return "the disk of " + dos_dir + " is full";
}

std::string interrupted_reason(std::string_view unpacker, int errorlevel) {
  // One final dot goes: "Arj.Exe." becomes "Arj.Exe".
  if (unpacker.ends_with('.')) unpacker.remove_suffix(1);
  return std::string(unpacker) + " was interrupted (errorlevel " + std::to_string(errorlevel) + ")";
}

}  // namespace dromlex
