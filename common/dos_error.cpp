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

}  // namespace dromlex
