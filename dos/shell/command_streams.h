#pragma once
// The standard input and output of one command: the console, a redirection
// file, or a pipe's temporary file. Built-in commands read and write
// through these; outside programs get their file descriptors.

#include <optional>
#include <string>
#include <string_view>

#include "common/file_system.h"
#include "common/program_output.h"

namespace dromlex {

// A host file descriptor closed when its owner goes.
class OwnedFd {
 public:
  OwnedFd() = default;
  explicit OwnedFd(int fd) : fd_(fd) {}
  OwnedFd(OwnedFd&& other) noexcept : fd_(other.release()) {}
  OwnedFd& operator=(OwnedFd&& other) noexcept;
  OwnedFd(const OwnedFd&) = delete;
  OwnedFd& operator=(const OwnedFd&) = delete;
  ~OwnedFd();
  int get() const { return fd_; }
  int release();

 private:
  int fd_ = -1;
};

// The file a ">" names for an outside program, opened without being
// emptied: it is emptied when the program first writes or gets its
// descriptor, or when the command ends without that, unless the command
// asked to leave it as it was (a program of our own that failed without
// output: the old listing stays). A ">>" file is written at its end.
class RedirectedFile {
 public:
  RedirectedFile(int fd, bool append) : fd_(fd), append_(append) {}
  int fd();
  void leave_as_it_was() { left_ = true; }
  // Empties a ">" file that was neither used nor left.
  void finish();

 private:
  int fd_;
  bool append_;
  bool emptied_ = false;
  bool left_ = false;
};

class CommandInput {
 public:
  // No input: reading gives the end at once, programs get /dev/null.
  static CommandInput none() { return CommandInput(Kind::none, -1); }
  // The process's own standard input (the terminal of doscmd).
  static CommandInput terminal() { return CommandInput(Kind::terminal, 0); }
  // A file read from its current position; the caller keeps `fd` open.
  static CommandInput from_fd(int fd) { return CommandInput(Kind::file, fd); }

  // The next line without its CR LF (or LF); nullopt at the end.
  std::optional<std::string> read_line();
  // Everything up to the end.
  std::string read_all();
  // Descriptor for an outside program's standard input; -1 for /dev/null.
  int fd() const { return fd_; }
  bool is_terminal() const { return kind_ == Kind::terminal; }

 private:
  enum class Kind { none, terminal, file };
  CommandInput(Kind kind, int fd) : kind_(kind), fd_(fd) {}
  Kind kind_;
  int fd_;
};

class CommandOutput {
 public:
  static CommandOutput to_console(Console& console) { return CommandOutput(&console, -1); }
  // A file written at its current position; the caller keeps `fd` open.
  static CommandOutput to_fd(int fd) { return CommandOutput(nullptr, fd); }
  // A file written through the file seam (a redirection of a built-in
  // command); the caller keeps `writer` open. It has no descriptor.
  static CommandOutput to_writer(FileWriter& writer) { return CommandOutput(nullptr, -1, &writer); }
  // A redirection file of an outside program; the caller keeps `file`.
  static CommandOutput to_file(RedirectedFile& file) { return CommandOutput(nullptr, -1, nullptr, &file); }

  // Writes `text` unchanged. A failed write to a file is ignored, as DOS
  // commands ignored a full disk on redirected output.
  void write(std::string_view text);
  // Text of an outside program (host line ends): unchanged into a file, with
  // every bare LF turned into CR LF on the console.
  void write_program_text(std::string_view text);
  bool is_console() const { return console_ != nullptr; }
  int fd() const { return file_ ? file_->fd() : fd_; }
  // A redirection file stays as it was (see RedirectedFile); nothing for
  // other outputs.
  void leave_file_as_it_was() {
    if (file_) file_->leave_as_it_was();
  }

 private:
  CommandOutput(Console* console, int fd, FileWriter* writer = nullptr, RedirectedFile* file = nullptr)
      : console_(console), fd_(fd), writer_(writer), file_(file) {}
  Console* console_;
  int fd_;
  FileWriter* writer_;
  RedirectedFile* file_;
};

}  // namespace dromlex
