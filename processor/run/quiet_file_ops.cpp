#include "processor/run/quiet_file_ops.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "common/dos_error.h"

namespace dromlex {

bool can_open_for_reading(FileSystem& fs, std::string_view name) {
  std::string host;
  try {
    host = fs.path_to_read(name);
  } catch (const DosError&) {
    return false;
  }
  // O_NOFOLLOW and O_NONBLOCK: whatever replaced the entry since the lookup,
  // a link is refused and a FIFO does not hang the run.
  int fd = ::open(host.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st {};
  bool regular = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
  ::close(fd);
  return regular;
}

void delete_quietly(FileSystem& fs, std::string_view name) {
  try {
    fs.delete_file(name);
  } catch (const DosError&) {
  }
}

}  // namespace dromlex
