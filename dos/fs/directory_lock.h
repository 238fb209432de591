#pragma once
// The board lock on the host: flock(2) on the board directory itself, so no
// lock file is created. The descriptor is close-on-exec, so the programs a
// holder starts do not keep the lock alive after the holder is gone.

#include <string>

#include "common/board_lock.h"

namespace dromlex {

class DirectoryLock final : public BoardLock {
 public:
  // The lock on the host directory `dir` (not yet taken). Throws
  // DosError(kPathNotFound) when the directory cannot be opened.
  explicit DirectoryLock(const std::string& dir);
  ~DirectoryLock() override;
  DirectoryLock(const DirectoryLock&) = delete;
  DirectoryLock& operator=(const DirectoryLock&) = delete;

  bool acquire(std::chrono::milliseconds patience, const std::function<void()>& on_wait) override;
  void release() override;

 private:
  int fd_ = -1;
  bool held_ = false;
};

}  // namespace dromlex
