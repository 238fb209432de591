/*
 * Maps errno values to DOS descriptions and adds the path, when one is known, for display.
 */
#include "common/dos_error.h"

#include <cerrno>

namespace dromlex {

const char* describe_errno(int err) {
  switch (err) {
    case ENOENT:
      return kFileNotFound;
    case ENOTDIR:
      return kPathNotFound;
    case ENOSPC:
    case EDQUOT:
      return kDiskFull;
    case EIO:
      return kGeneralFailure;
    default:
      return kAccessDenied;
  }
}

// Only EIO depends on the direction of the transfer; ENOSPC, for one, gives the same text either
// way.
const char* describe_read_errno(int err) { return err == EIO ? kReadFault : describe_errno(err); }

const char* describe_write_errno(int err) { return err == EIO ? kWriteFault : describe_errno(err); }

bool is_disk_failure(std::string_view description) {
  return description == kReadFault || description == kWriteFault || description == kGeneralFailure;
}

std::string shown_failure(const std::exception& failure) {
  // The pointer cast yields null for other exceptions, which are then shown by what() alone.
  const auto* dos = dynamic_cast<const DosError*>(&failure);
  if (!dos || dos->path().empty()) return failure.what();
  return std::string(failure.what()) + " - " + dos->path();
}

}  // namespace dromlex
