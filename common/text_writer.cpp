#include "common/text_writer.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>
#include <utility>

#include "common/dos_error.h"

namespace dromlex {
namespace {

// Written data is handed to the host once this much has gathered.
constexpr std::size_t kFlushSize = 64 * 1024;

}  // namespace

TextWriter TextWriter::open(FileSystem& fs, std::string_view name, Mode mode) {
  return open_host(fs.path_to_write(name), mode);
}

TextWriter TextWriter::open_host(const std::string& host_path, Mode mode) {
  int flags = O_WRONLY | O_CREAT | O_CLOEXEC | (mode == Mode::append ? O_APPEND : O_TRUNC);
  int fd = ::open(host_path.c_str(), flags, 0666);
  if (fd < 0) {
    // Creating a file fails with ENOENT only when its directory is missing.
    throw DosError(errno == ENOENT ? kPathNotFound : describe_errno(errno));
  }
  return TextWriter(fd);
}

TextWriter::TextWriter(int fd) : fd_(fd) {}

TextWriter::TextWriter(TextWriter&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), buffer_(std::move(other.buffer_)) {}

TextWriter& TextWriter::operator=(TextWriter&& other) noexcept {
  if (this != &other) {
    discard_close();
    fd_ = std::exchange(other.fd_, -1);
    buffer_ = std::move(other.buffer_);
  }
  return *this;
}

TextWriter::~TextWriter() { discard_close(); }

void TextWriter::discard_close() noexcept {
  if (fd_ < 0) return;
  try {
    flush();
  } catch (const DosError&) {
    // The destructor has no one to tell; close() is the way to learn of it.
  }
  ::close(fd_);
  fd_ = -1;
}

void TextWriter::write_line(std::string_view text) {
  write(text);
  write("\r\n");
}

void TextWriter::write(std::string_view text) {
  if (fd_ < 0) throw std::logic_error("TextWriter used after close");
  buffer_.append(text);
  if (buffer_.size() >= kFlushSize) flush();
}

void TextWriter::close() {
  if (fd_ < 0) return;
  int fd = std::exchange(fd_, -1);
  try {
    flush_to(fd);
  } catch (const DosError&) {
    ::close(fd);
    throw;
  }
  if (::close(fd) != 0 && errno != EINTR) throw DosError(describe_errno(errno));
}

void TextWriter::flush() { flush_to(fd_); }

void TextWriter::flush_to(int fd) {
  std::size_t done = 0;
  while (done < buffer_.size()) {
    ssize_t put = ::write(fd, buffer_.data() + done, buffer_.size() - done);
    if (put > 0) {
      done += static_cast<std::size_t>(put);
    } else if (put < 0 && errno == EINTR) {
      continue;
    } else {
      // A write that makes no progress is a full disk as far as DOS knows.
      int err = put < 0 ? errno : ENOSPC;
      buffer_.clear();
      throw DosError(describe_errno(err));
    }
  }
  buffer_.clear();
}

}  // namespace dromlex
