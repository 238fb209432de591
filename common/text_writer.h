#pragma once
// Writing DOS text files: lines ended by CR LF, text written unchanged,
// nothing quoted or escaped, no end-of-file character.

#include <memory>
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
  // Text into `file` (from FileSystem::open_for_replacing, for instance).
  explicit TextWriter(std::unique_ptr<FileWriter> file);

  TextWriter(TextWriter&& other) noexcept;
  TextWriter& operator=(TextWriter&& other) noexcept;
  TextWriter(const TextWriter&) = delete;
  TextWriter& operator=(const TextWriter&) = delete;
  // Closes without reporting; call close() to learn of failures. A
  // replacement (FileSystem::open_for_replacing) takes effect only by close().
  ~TextWriter();

  // The text's characters, then CR LF. Throws DosError(kDiskFull).
  void write_line(std::string_view text);
  // The text's characters alone. Throws DosError(kDiskFull).
  void write(std::string_view text);
  // Flushes and closes; written data is complete on disk (not fsync'd).
  // Throws DosError(kDiskFull) when the data could not all be written.
  void close();

 private:
  // Hands the buffer to the file; throws DosError (kDiskFull when the disk
  // is full). The buffer is empty afterwards either way.
  void flush();
  // Flushes and closes, ignoring failures (destructor, move assignment).
  void discard_close() noexcept;
  std::unique_ptr<FileWriter> file_;
  std::string buffer_;
};

}  // namespace dromlex
