/*
 * Moves bytes between commands and the console, a writer or a descriptor. Output goes to the
 * console if there is one, else to the writer, else to the descriptor; a failed write on the
 * latter two is dropped without a report. A redirected file is emptied late, when its descriptor
 * is first asked for, and not at all when appending.
 */
#include "dos/shell/command_streams.h"

#include <unistd.h>

#include <cerrno>

#include "common/dos_error.h"
#include "dos/programs/stream_files.h"

namespace dromlex {

OwnedFd& OwnedFd::operator=(OwnedFd&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) close(fd_);
    fd_ = other.release();
  }
  return *this;
}

OwnedFd::~OwnedFd() {
  if (fd_ >= 0) close(fd_);
}

int OwnedFd::release() {
  int fd = fd_;
  fd_ = -1;
  return fd;
}

int RedirectedFile::fd() {
  if (!append_ && !emptied_) {
    emptied_ = true;
    empty_output_stream(fd_);
  }
  return fd_;
}

// Asking for the descriptor empties a file that nothing was written to, unless it is marked as
// left.
void RedirectedFile::finish() {
  if (!left_) fd();
}

std::optional<std::string> CommandInput::read_line() {
  if (kind_ == Kind::none) return std::nullopt;
  // One byte at a time: what follows the line stays unread for the next
  // command or program that shares this input.
  std::string line;
  char c;
  for (;;) {
    ssize_t n = read(fd_, &c, 1);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // An empty line returns "", so nullopt here means the input ended before any byte; a last
      // line without "\n" is still returned.
      if (line.empty()) return std::nullopt;
      break;
    }
    if (c == '\n') break;
    line += c;
  }
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return line;
}

std::string CommandInput::read_all() {
  std::string text;
  if (kind_ == Kind::none) return text;
  char buf[65536];
  for (;;) {
    ssize_t n = read(fd_, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return text;
    text.append(buf, static_cast<std::size_t>(n));
  }
}

void CommandOutput::write(std::string_view text) {
  if (console_) {
    console_->write(text);
    return;
  }
  if (writer_) {
    try {
      writer_->write(text);
    } catch (const DosError&) {
      // Ignored, as on a file descriptor below.
    }
    return;
  }
  const int fd = this->fd();
  while (!text.empty()) {
    ssize_t n = ::write(fd, text.data(), text.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    // A write may take only part of the text, so the loop goes on with the rest.
    text.remove_prefix(static_cast<std::size_t>(n));
  }
}

void CommandOutput::write_program_text(std::string_view text) {
  if (!console_) {
    write(text);
    return;
  }
  std::string dos;
  dos.reserve(text.size() + text.size() / 32);
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Only a bare "\n" gains a "\r": "a\nb\r\n" becomes "a\r\nb\r\n".
    if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) dos += '\r';
    dos += text[i];
  }
  console_->write(dos);
}

}  // namespace dromlex
