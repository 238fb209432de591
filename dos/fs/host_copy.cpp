#include "dos/fs/host_copy.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <optional>

#include "common/dos_error.h"
#include "dos/fs/host_entry.h"
#include "dos/fs/replacement_file.h"
#include "dos/fs/temporary_names.h"

namespace dromlex {
namespace {

// Moves the bytes inside the kernel while it agrees to. Returns 0 when it
// copied up to the end of `in`, or when the kernel cannot copy between these
// two files (the caller goes on with read and write from where this
// stopped); else the errno of the failure.
int copy_in_kernel(int in, int out) {
  constexpr std::size_t kChunk = 1 << 30;
  for (;;) {
    ssize_t n = copy_file_range(in, nullptr, out, nullptr, kChunk, 0);
    if (n > 0) continue;
    if (n == 0) return 0;
    if (errno == EINTR) continue;
    if (errno == EXDEV || errno == EINVAL || errno == ENOSYS || errno == EOPNOTSUPP ||
        errno == EBADF) {
      return 0;
    }
    return errno;
  }
}

// Copies what is left of `in` through a buffer. Returns 0 or the errno.
int copy_through_buffer(int in, int out) {
  char buf[65536];
  for (;;) {
    ssize_t n = read(in, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return errno;
    if (n == 0) return 0;
    for (ssize_t done = 0; done < n;) {
      ssize_t w = write(out, buf + done, static_cast<std::size_t>(n - done));
      if (w < 0 && errno == EINTR) continue;
      if (w < 0) return errno;
      done += w;
    }
  }
}

}  // namespace

void copy_host_file(const std::string& from, const std::string& to_dir, const std::string& to,
                    TemporaryNames& names) {
  int in = open(from.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) throw DosError(describe_errno(errno));
  std::optional<ReplacementFile> out;
  try {
    out.emplace(to_dir, names);
  } catch (const DosError&) {
    close(in);
    throw;
  }
  int err = copy_in_kernel(in, out->fd());
  if (err == 0) err = copy_through_buffer(in, out->fd());
  struct stat st{};
  if (err == 0 && fstat(in, &st) == 0) {
    fchmod(out->fd(), st.st_mode & 0777);
    timespec times[2] = {st.st_atim, st.st_mtim};
    futimens(out->fd(), times);
  }
  close(in);
  if (err != 0) throw DosError(describe_errno(err));  // out removes the copy
  out->commit(to, ReplacementFile::Durability::when_replacing);
}

bool link_host_file(const std::string& from, const std::string& to_dir, const std::string& to,
                    TemporaryNames& names) {
  names.remove_stale(to_dir);
  if (link(from.c_str(), to.c_str()) == 0) return true;  // a new name: nothing to replace
  if (errno != EEXIST) return false;
  std::string temp;
  for (int attempt = 0;; ++attempt) {
    temp = names.fresh(to_dir, "link");
    if (link(from.c_str(), temp.c_str()) == 0) break;
    if (errno != EEXIST || attempt == 8) return false;
  }
  if (rename(temp.c_str(), to.c_str()) == 0) return true;
  unlink(temp.c_str());
  return false;
}

}  // namespace dromlex
