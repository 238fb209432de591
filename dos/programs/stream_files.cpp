#include "dos/programs/stream_files.h"

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

namespace dromlex {

int open_output_stream(const std::string& path, bool append, bool empty) {
  return open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | (append ? O_APPEND : empty ? O_TRUNC : 0), 0666);
}

void empty_output_stream(int fd) {
  if (ftruncate(fd, 0) != 0) {
    // Written over from its start all the same, as far as the output goes.
  }
}

int open_input_stream(const std::string& path) { return open(path.c_str(), O_RDONLY | O_CLOEXEC); }

int open_pipe_file(const std::string& dir) {
  int fd = open(dir.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
  if (fd >= 0) return fd;
  std::string name = dir + "/doscmd-pipe-XXXXXX";
  fd = mkostemp(name.data(), O_CLOEXEC);
  if (fd >= 0) unlink(name.c_str());
  return fd;
}

}  // namespace dromlex
