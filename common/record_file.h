#pragma once
// A random-access file of fixed 128-byte records holding one text each:
// bytes 0-1 the text's length as a 16-bit little-endian number, then the
// text, the rest of the record zero. Records are numbered from 1.

#include <cstddef>
#include <string>
#include <string_view>

#include "common/file_system.h"

namespace dromlex {

class RecordFile {
 public:
  static constexpr std::size_t kRecordSize = 128;
  // The longest text a record holds.
  static constexpr std::size_t kMaxText = kRecordSize - 2;

  // Opens `name` for reading and writing records, creating it when absent
  // and keeping its content when present. Throws DosError (kPathNotFound,
  // kAccessDenied, ...).
  static RecordFile open(FileSystem& fs, std::string_view name);

  RecordFile(RecordFile&& other) noexcept;
  RecordFile& operator=(RecordFile&& other) noexcept;
  RecordFile(const RecordFile&) = delete;
  RecordFile& operator=(const RecordFile&) = delete;
  ~RecordFile();

  // Writes record `number`; a text longer than kMaxText keeps its first
  // kMaxText characters. Throws DosError(kDiskFull, ...).
  void write(int number, std::string_view text);
  // The text of record `number`. A record beyond the end of the file reads
  // as empty; a length beyond the record's room is cut to it.
  std::string read(int number) const;
  void close();

 private:
  explicit RecordFile(int fd) : fd_(fd) {}
  int fd_ = -1;
};

}  // namespace dromlex
