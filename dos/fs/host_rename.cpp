#include "dos/fs/host_rename.h"

#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <cerrno>

namespace dromlex {

int rename_without_replacing(const std::string& from, const std::string& to) {
  if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
  int failure = errno;
  // EINVAL: the file system does not know the flag; ENOSYS: nor the kernel.
  if (failure != EINVAL && failure != ENOSYS) return failure;
  return rename_by_link(from, to);
}

int rename_by_link(const std::string& from, const std::string& to) {
  if (link(from.c_str(), to.c_str()) != 0) return errno;
  if (unlink(from.c_str()) != 0) {
    int failure = errno;
    unlink(to.c_str());
    return failure;
  }
  return 0;
}

}  // namespace dromlex
