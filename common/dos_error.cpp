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
    default:
      return kAccessDenied;
  }
}

std::string shown_failure(const std::exception& failure) {
  const auto* dos = dynamic_cast<const DosError*>(&failure);
  if (!dos || dos->path().empty()) return failure.what();
  return std::string(failure.what()) + " - " + dos->path();
}

}  // namespace dromlex
