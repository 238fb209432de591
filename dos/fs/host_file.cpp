#include "dos/fs/host_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <memory>
#include <optional>
#include <utility>

#include "common/dos_error.h"
#include "dos/fs/host_entry.h"
#include "dos/fs/replacement_file.h"

namespace dromlex {
namespace {

class HostReader : public FileReader {
 public:
  explicit HostReader(int fd) : fd_(fd) {}
  ~HostReader() override { ::close(fd_); }
  HostReader(const HostReader&) = delete;
  HostReader& operator=(const HostReader&) = delete;

  std::size_t read(char* buffer, std::size_t size) override {
    for (;;) {
      ssize_t got = ::read(fd_, buffer, size);
      if (got >= 0) return static_cast<std::size_t>(got);
      if (errno != EINTR) throw DosError(describe_read_errno(errno));
    }
  }

 private:
  int fd_;
};

// Writes all of `bytes` to `fd`. A write that makes no progress is a full
// disk as far as DOS knows.
void write_all(int fd, std::string_view bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    ssize_t put = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (put > 0) {
      done += static_cast<std::size_t>(put);
    } else if (put < 0 && errno == EINTR) {
      continue;
    } else {
      throw DosError(describe_write_errno(put < 0 ? errno : ENOSPC));
    }
  }
}

class HostWriter : public FileWriter {
 public:
  explicit HostWriter(int fd) : fd_(fd) {}
  ~HostWriter() override {
    if (fd_ >= 0) ::close(fd_);
  }
  HostWriter(const HostWriter&) = delete;
  HostWriter& operator=(const HostWriter&) = delete;

  void write(std::string_view bytes) override {
    if (fd_ < 0) throw DosError(kAccessDenied);
    write_all(fd_, bytes);
  }
  void close() override {
    if (fd_ < 0) return;
    if (::close(std::exchange(fd_, -1)) != 0 && errno != EINTR) throw DosError(describe_write_errno(errno));
  }

 private:
  int fd_;
};

class ReplacementWriter : public FileWriter {
 public:
  ReplacementWriter(std::unique_ptr<ReplacementFile> file, std::string target,
                    std::optional<EntryStatus> keep)
      : file_(std::move(file)), target_(std::move(target)), keep_(std::move(keep)) {}

  void write(std::string_view bytes) override {
    if (!file_) throw DosError(kAccessDenied);
    try {
      write_all(file_->fd(), bytes);
    } catch (const DosError&) {
      file_.reset();  // the old file stays as it was
      throw;
    }
  }

  void close() override {
    if (!file_) return;
    if (keep_) {
      fchmod(file_->fd(), keep_->permissions & 0777);
      timespec times[2] = {keep_->modified, keep_->modified};
      times[0].tv_nsec = UTIME_OMIT;
      futimens(file_->fd(), times);
    }
    std::unique_ptr<ReplacementFile> file = std::move(file_);
    file->commit(target_);
  }

 private:
  std::unique_ptr<ReplacementFile> file_;  // null once closed or abandoned
  std::string target_;
  std::optional<EntryStatus> keep_;
};

// Writes a new file that close() names, never in place of another.
class CreationWriter : public FileWriter {
 public:
  CreationWriter(std::unique_ptr<ReplacementFile> file, std::string target)
      : file_(std::move(file)), target_(std::move(target)) {}

  void write(std::string_view bytes) override {
    if (!file_) throw DosError(kAccessDenied);
    try {
      write_all(file_->fd(), bytes);
    } catch (const DosError&) {
      file_.reset();
      throw;
    }
  }

  void close() override {
    if (!file_) return;
    std::unique_ptr<ReplacementFile> file = std::move(file_);
    file->commit_new(target_);
  }

 private:
  std::unique_ptr<ReplacementFile> file_;  // null once closed or abandoned
  std::string target_;
};

// The permissions of a file created here: 0666 less the umask.
mode_t new_file_mode() {
  mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

}  // namespace

std::unique_ptr<FileReader> open_host_reader(const std::string& path) {
  // O_NOFOLLOW and O_NONBLOCK: whatever replaced the entry since it was
  // looked up, a link is refused and a FIFO does not hang the program (it
  // reads as empty).
  int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) throw DosError(describe_errno(errno));
  return std::make_unique<HostReader>(fd);
}

std::unique_ptr<FileWriter> open_host_writer(const std::string& path, bool append) {
  int flags = O_WRONLY | O_CREAT | O_CLOEXEC | (append ? O_APPEND : O_TRUNC);
  int fd = ::open(path.c_str(), flags, 0666);
  if (fd < 0) {
    // Creating a file fails with ENOENT only when its directory is missing.
    throw DosError(errno == ENOENT ? kPathNotFound : describe_errno(errno));
  }
  return std::make_unique<HostWriter>(fd);
}

std::unique_ptr<FileWriter> open_host_replacement(const std::string& dir, const std::string& target,
                                                  const EntryStatus* keep, TemporaryNames& names) {
  auto file = std::make_unique<ReplacementFile>(dir, names);
  if (!keep) {
    // The new version keeps the old one's permissions; a new file gets
    // those of any file created here.
    struct stat old{};
    mode_t mode = 0;
    if (::stat(target.c_str(), &old) == 0) {
      mode = old.st_mode & 0777;
    } else {
      mode = new_file_mode();
    }
    fchmod(file->fd(), mode);
  }
  return std::make_unique<ReplacementWriter>(std::move(file), target,
                                             keep ? std::optional<EntryStatus>(*keep) : std::nullopt);
}

std::unique_ptr<FileWriter> open_host_creation(const std::string& dir, const std::string& target,
                                               TemporaryNames& names) {
  auto file = std::make_unique<ReplacementFile>(dir, names);
  fchmod(file->fd(), new_file_mode());
  return std::make_unique<CreationWriter>(std::move(file), target);
}

}  // namespace dromlex
