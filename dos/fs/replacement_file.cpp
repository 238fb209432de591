#include "dos/fs/replacement_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "common/dos_error.h"
#include "dos/fs/temporary_names.h"

namespace dromlex {

namespace {

bool unnamed_files_unsupported(int err) {
  return err == EOPNOTSUPP || err == EISDIR || err == EINVAL;
}

// Waits until the bytes written to `fd` are on the disk. 0 or the errno; a
// file system that has nothing to sync (EINVAL) counts as synced.
int sync_file(int fd) {
  if (::fsync(fd) == 0 || errno == EINVAL) return 0;
  return errno;
}

// Waits until the entries of the host directory `dir` are on the disk, so a
// rename or link done in it survives a power cut. Best effort: the file is
// in place already, and a directory that cannot be opened or synced is no
// reason to report the write as failed.
void sync_directory(const std::string& dir) {
  int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

ReplacementFile::ReplacementFile(const std::string& dir, TemporaryNames& names)
    : dir_(dir), names_(names) {
  names_.remove_stale(dir);
  fd_ = ::open(dir.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
  if (fd_ >= 0) return;
  if (!unnamed_files_unsupported(errno)) throw DosError(describe_errno(errno));
  for (;;) {
    temp_ = names_.fresh(dir, "copy");
    fd_ = ::open(temp_.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0600);
    if (fd_ >= 0) return;
    if (errno != EEXIST) {
      temp_.clear();
      throw DosError(describe_errno(errno));
    }
  }
}

ReplacementFile::~ReplacementFile() { abandon(); }

bool ReplacementFile::link_to(const std::string& name) const {
  char self[40];
  std::snprintf(self, sizeof self, "/proc/self/fd/%d", fd_);
  if (linkat(AT_FDCWD, self, AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0) return true;
  if (errno != ENOENT) return false;
  // No /proc: the descriptor itself, which needs the right to do so.
  return linkat(fd_, "", AT_FDCWD, name.c_str(), AT_EMPTY_PATH) == 0;
}

std::string ReplacementFile::link_hidden() const {
  for (;;) {
    std::string name = names_.fresh(dir_, "copy");
    if (link_to(name)) return name;
    if (errno != EEXIST) throw DosError(describe_errno(errno));
  }
}

void ReplacementFile::commit(const std::string& target, Durability durability) {
  // The bytes reach the disk before the file takes the target's name, and
  // the directory's new entry right after: a power cut leaves the old file
  // or the whole new one under that name, never an empty or a short one.
  bool synced = false;
  auto sync_first = [&] {
    if (synced) return;
    synced = true;
    if (int failure = sync_file(fd_)) {
      abandon();
      throw DosError(describe_errno(failure));
    }
  };
  if (durability == Durability::always || (!temp_.empty() && ::access(target.c_str(), F_OK) == 0)) {
    sync_first();
  }
  int err = 0;
  std::string named = temp_;
  if (named.empty()) {
    try {
      if (link_to(target)) {
        named = target;  // a new file, in place already (synced first where it had to be)
      } else if (errno == EEXIST) {
        sync_first();  // an old file is to go: the new one must be whole first
        named = link_hidden();
      } else {
        err = errno;
      }
    } catch (const DosError&) {
      abandon();
      throw;
    }
  }
  if (::close(fd_) != 0 && errno != EINTR && err == 0) err = errno;
  fd_ = -1;
  if (err == 0 && named != target && ::rename(named.c_str(), target.c_str()) != 0) err = errno;
  if (err != 0) {
    if (!named.empty()) ::unlink(named.c_str());
    temp_.clear();
    throw DosError(describe_errno(err));
  }
  temp_.clear();
  if (synced) sync_directory(dir_);
}

void ReplacementFile::abandon() noexcept {
  if (fd_ < 0) return;
  ::close(fd_);
  fd_ = -1;
  if (!temp_.empty()) ::unlink(temp_.c_str());
  temp_.clear();
}

}  // namespace dromlex
