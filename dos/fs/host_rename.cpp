#include "dos/fs/host_rename.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace dromlex {

namespace {

// Whether the two paths name one file (neither followed when a link).
bool one_file(const std::string& a, const std::string& b) {
  struct stat first{};
  struct stat second{};
  return lstat(a.c_str(), &first) == 0 && lstat(b.c_str(), &second) == 0 && first.st_dev == second.st_dev &&
         first.st_ino == second.st_ino && S_ISREG(first.st_mode);
}

}  // namespace

int rename_noreplace_call(const char* from, const char* to) {
  return renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE) == 0 ? 0 : errno;
}

int rename_without_replacing(const std::string& from, const std::string& to, NoReplaceRenameCall call) {
  const int failure = call(from.c_str(), to.c_str());
  // EINVAL: the file system does not know the flag; ENOSYS: nor the kernel.
  if (failure == EINVAL || failure == ENOSYS) return rename_by_link(from, to);
  // A rename by link stopped before its unlink: finished now.
  if (failure == EEXIST && one_file(from, to)) return unlink(from.c_str()) == 0 ? 0 : errno;
  return failure;
}

int rename_by_link(const std::string& from, const std::string& to) {
  if (link(from.c_str(), to.c_str()) != 0) {
    const int failure = errno;
    if (failure != EEXIST || !one_file(from, to)) return failure;
  }
  if (unlink(from.c_str()) != 0) {
    int failure = errno;
    unlink(to.c_str());
    return failure;
  }
  return 0;
}

}  // namespace dromlex
