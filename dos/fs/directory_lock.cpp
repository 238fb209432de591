#include "dos/fs/directory_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <thread>

#include "common/dos_error.h"

namespace dromlex {

namespace {

// flock has no time limit of its own, so a waiter asks again and again,
// soon at first (a run that ends lets the next one start at once) and then
// every tenth of a second.
constexpr std::chrono::milliseconds kFirstRetry{5};
constexpr std::chrono::milliseconds kLongestRetry{100};

bool try_flock(int fd) {
  while (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    if (errno != EINTR) return false;
  }
  return true;
}

}  // namespace

DirectoryLock::DirectoryLock(const std::string& dir)
    : fd_(open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
  if (fd_ < 0) throw DosError(kPathNotFound);
}

DirectoryLock::~DirectoryLock() { close(fd_); }

bool DirectoryLock::acquire(std::chrono::milliseconds patience, const std::function<void()>& on_wait) {
  if (held_) return true;
  if (try_flock(fd_)) return held_ = true;
  if (on_wait) on_wait();
  const auto deadline = std::chrono::steady_clock::now() + patience;
  std::chrono::milliseconds retry = kFirstRetry;
  while (std::chrono::steady_clock::now() < deadline) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    std::this_thread::sleep_for(std::min(retry, std::max(left, std::chrono::milliseconds(1))));
    if (try_flock(fd_)) return held_ = true;
    retry = std::min(retry * 2, kLongestRetry);
  }
  return false;
}

void DirectoryLock::release() {
  if (!held_) return;
  flock(fd_, LOCK_UN);
  held_ = false;
}

}  // namespace dromlex
