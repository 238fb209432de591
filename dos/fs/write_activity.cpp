#include "dos/fs/write_activity.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <set>

#include "common/dos_error.h"
#include "common/file_system.h"

namespace dromlex {

LeaseProbe probe_read_lease(int fd) {
  // A writer opening the file while the lease is held breaks it, and the
  // holder is told by a signal: SIGIO, which would end the program, unless
  // another is named. SIGURG is ignored unless a program asks for it.
  fcntl(fd, F_SETSIG, SIGURG);
  if (fcntl(fd, F_SETLEASE, F_RDLCK) == 0) {
    fcntl(fd, F_SETLEASE, F_UNLCK);
    return LeaseProbe::granted;
  }
  return errno == EAGAIN ? LeaseProbe::refused : LeaseProbe::unavailable;
}

bool changed_recently(const std::timespec& modified, std::time_t now, int seconds) {
  std::time_t age = now - modified.tv_sec;
  return age < seconds && age > -seconds;
}

bool host_file_may_be_written(const std::string& path) {
  int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  LeaseProbe probe = probe_read_lease(fd);
  struct stat st{};
  bool recent = probe == LeaseProbe::unavailable && fstat(fd, &st) == 0 &&
                changed_recently(st.st_mtim, std::time(nullptr), kRecentChangeSeconds);
  ::close(fd);
  return probe == LeaseProbe::refused || recent;
}

namespace {

void sync_path(const std::string& path, int flags) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | flags);
  if (fd < 0) throw DosError(describe_errno(errno));
  int failure = fsync(fd) == 0 ? 0 : errno;
  ::close(fd);
  // A file system that cannot sync a directory (EINVAL) keeps no other copy
  // of its entries to lose.
  if (failure != 0 && !(failure == EINVAL && (flags & O_DIRECTORY))) throw DosError(describe_errno(failure));
}

// Syncs the whole file system of `path` (a flush of its journal holds
// every file and directory entry written before); false when it cannot.
bool sync_file_system_of(const std::string& path) {
  int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) throw DosError(describe_errno(errno));
  const bool synced = syncfs(fd) == 0;
  const int failure = errno;
  ::close(fd);
  if (!synced && failure != ENOSYS && failure != EINVAL) throw DosError(describe_errno(failure));
  return synced;
}

}  // namespace

void sync_host_files(const std::vector<HostFileToSync>& files) {
  std::set<dev_t> synced;
  for (const HostFileToSync& file : files) {
    struct stat st{};
    if (::stat(file.path.c_str(), &st) != 0) throw DosError(describe_errno(errno));
    if (synced.count(st.st_dev)) continue;
    if (sync_file_system_of(file.path)) {
      synced.insert(st.st_dev);
      continue;
    }
    sync_path(file.path, O_NOFOLLOW);
    sync_path(file.dir, O_DIRECTORY);
  }
}

}  // namespace dromlex
