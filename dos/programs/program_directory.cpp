/*
 * Cuts the /proc/self/exe link at its last slash.
 */
#include "dos/programs/program_directory.h"

#include <unistd.h>

#include <climits>

namespace dromlex {

std::string program_directory() {
  char path[PATH_MAX];
  // readlink writes no terminating null, so the string is built from the returned length.
  const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
  if (length <= 0) return ".";
  const std::string exe(path, static_cast<std::size_t>(length));
  const std::size_t slash = exe.rfind('/');
  return slash == 0 ? "/" : exe.substr(0, slash);
}

}  // namespace dromlex
