#pragma once
// Writing DOS text files: lines ended by CR LF, text written unchanged,
// nothing quoted or escaped, no end-of-file character.

#include <string>
#include <string_view>

#include "common/file_system.h"

namespace dromlex {

class TextWriter {
 public:
  enum class Mode { write, append };

  // "open for writing" (created, or emptied when it exists) or "open for
  // appending" (created when missing, writing goes on after its last
  // character). Throws DosError(kPathNotFound) when the directory does not
  // exist, kAccessDenied when the file may not be written.
  static TextWriter open(FileSystem& fs, std::string_view name, Mode mode);
  static TextWriter open_host(const std::string& host_path, Mode mode);

  TextWriter(TextWriter&& other) noexcept;
  TextWriter& operator=(TextWriter&& other) noexcept;
  TextWriter(const TextWriter&) = delete;
  TextWriter& operator=(const TextWriter&) = delete;
  ~TextWriter();  // closes without reporting; call close() to learn of failures

  // The text's characters, then CR LF. Throws DosError(kDiskFull).
  void write_line(std::string_view text);
  // The text's characters alone. Throws DosError(kDiskFull).
  void write(std::string_view text);
  // Flushes and closes; written data is complete on disk (not fsync'd).
  // Throws DosError(kDiskFull) when the data could not all be written.
  void close();

 private:
  explicit TextWriter(int fd);
  // Hands the buffer to the file; throws DosError (kDiskFull when the disk
  // is full). The buffer is empty afterwards either way.
  void flush();
  void flush_to(int fd);
  // Flushes and closes, ignoring failures (destructor, move assignment).
  void discard_close() noexcept;
  int fd_ = -1;
  std::string buffer_;
};

}  // namespace dromlex
