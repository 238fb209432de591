#pragma once
// Reading DOS text files item by item: the field reader, the number reader
// and the at-end test. The file ends at its physical end or at the first
// Ctrl-Z (character 26), whichever comes first. Bytes 0-255 pass through
// unchanged apart from what the field reader defines.

#include <cstddef>
#include <string>
#include <string_view>

#include "common/file_system.h"

namespace dromlex {

class TextReader {
 public:
  // Reads from `contents` (everything up to the first Ctrl-Z).
  explicit TextReader(std::string contents);

  // "open for reading" of the DOS name `name`: reading starts at the first
  // character. Throws DosError(kFileNotFound / kPathNotFound) as
  // FileSystem::open_for_reading, and the failures of reading.
  static TextReader open(FileSystem& fs, std::string_view name);
  // The same, reading no more than the file's first `max_bytes` (the rest
  // is as if it were not there), for files whose size is the sender's.
  static TextReader open(FileSystem& fs, std::string_view name, std::size_t max_bytes);

  // The field reader: one item. Throws DosError(kInputPastEnd) when no
  // character other than blanks is left.
  std::string read_item();

  // The number reader: one number item, held in single precision. Throws
  // DosError(kInputPastEnd) as read_item.
  float read_number();

  // True when no character is left to read before the end of the file.
  bool at_end() const;

  // The file's text as the reader sees it (up to the first Ctrl-Z), and the
  // part of it that the reads so far have consumed: a program that must
  // keep some lines exactly as they stand copies them from here.
  const std::string& text() const { return data_; }
  std::string_view text_read() const { return std::string_view(data_).substr(0, pos_); }

 private:
  void skip_blanks();
  // Skips blanks; throws DosError(kInputPastEnd) when nothing else is left.
  void start_item();
  // After a quoted or number item: blanks skipped, then one comma or one
  // line end (CR with a directly following LF) consumed.
  void end_delimited_item();
  // At a carriage return: consumes it and a line feed right after it.
  void consume_line_end();
  std::string read_quoted_item();
  std::string read_plain_item();

  std::string data_;
  std::size_t pos_ = 0;
};

// Whether the lines of `text` end in LF alone, as a Linux editor writes
// them: an LF without its CR comes before the first CR LF, or there are LFs
// and no CR LF at all. The field reader takes such lines for one item.
bool lines_end_in_lf_alone(std::string_view text);

}  // namespace dromlex
