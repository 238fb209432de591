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

bool is_whole_copy(FileSystem& fs, std::string_view source, std::string_view copy) {
  const EntryStatus from = fs.status(source);
  const EntryStatus to = fs.status(copy);
  return from.kind == EntryKind::file && to.kind == EntryKind::file && from.size == to.size &&
         from.modified.tv_sec == to.modified.tv_sec && from.modified.tv_nsec == to.modified.tv_nsec;
}

void delete_quietly(FileSystem& fs, std::string_view name) {
  try {
    fs.delete_file(name);
  } catch (const DosError&) {
  }
}

}  // namespace dromlex
