#pragma once
// A file of fixed 128-byte records holding one text each: bytes 0-1 the
// text's length as a 16-bit little-endian number, then the text, the rest
// of the record zero. Records are numbered from 1. The file is small (the
// settings editor's scratch file has 21 records): it is held in memory and
// written out whole, through the file seam, at every change.

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/file_system.h"

namespace dromlex {

class RecordFile {
 public:
  static constexpr std::size_t kRecordSize = 128;
  // The longest text a record holds.
  static constexpr std::size_t kMaxText = kRecordSize - 2;

  // Opens `name`, creating it (empty) when absent and keeping its content
  // when present. Throws DosError (kPathNotFound, kAccessDenied, ...).
  static RecordFile open(FileSystem& fs, std::string_view name);

  // Writes record `number` (the file grows to hold it); a text longer than
  // kMaxText keeps its first kMaxText characters. Throws DosError
  // (kDiskFull, ...); the file then holds the records as they were.
  void write(int number, std::string_view text);
  // Writes several records (number, text) with one write of the file.
  void write(const std::vector<std::pair<int, std::string>>& records);
  // The text of record `number`. A record beyond the end of the file reads
  // as empty; a length beyond the record's room is cut to it.
  std::string read(int number) const;

 private:
  RecordFile(FileSystem& fs, std::string name, std::string bytes)
      : fs_(&fs), name_(std::move(name)), bytes_(std::move(bytes)) {}
  FileSystem* fs_;
  std::string name_;
  std::string bytes_;  // the whole file
};

}  // namespace dromlex
