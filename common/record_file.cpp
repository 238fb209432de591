/*
 * Keeps a file of fixed-size text records as one string in memory and writes that whole string
 * back at each change. Opening loads the bytes of an existing file or creates an empty one.
 * Writing edits a copy, stores it in the file and only then adopts it, so memory keeps the old
 * records when the file system throws.
 */
#include "common/record_file.h"

#include <algorithm>
#include <stdexcept>

namespace dromlex {
namespace {

std::size_t offset_of(int number) {
  if (number < 1) throw std::out_of_range("record numbers start at 1");
  return static_cast<std::size_t>(number - 1) * RecordFile::kRecordSize;
}

void write_whole(FileSystem& fs, std::string_view name, std::string_view bytes) {
  std::unique_ptr<FileWriter> out = fs.open_for_writing(name);
  out->write(bytes);
  out->close();
}

}  // namespace

RecordFile RecordFile::open(FileSystem& fs, std::string_view name) {
  std::string bytes;
  if (fs.status(name).kind == EntryKind::file) {
    bytes = fs.open_for_reading(name)->read_rest();
  } else {
    write_whole(fs, name, bytes);
  }
  return RecordFile(fs, std::string(name), std::move(bytes));
}

void RecordFile::write(int number, std::string_view text) { write({{number, std::string(text)}}); }

void RecordFile::write(const std::vector<std::pair<int, std::string>>& records) {
  std::string bytes = bytes_;
  for (const auto& [number, full_text] : records) {
    const std::string_view text = std::string_view(full_text).substr(0, kMaxText);
    std::string record(kRecordSize, '\0');
    record[0] = static_cast<char>(text.size() & 0xFF);
    record[1] = static_cast<char>(text.size() >> 8);
    std::copy(text.begin(), text.end(), record.begin() + 2);
    // Record 3 starts at byte (3 - 1) * 128 = 256, so writing it to an empty file makes 384 bytes,
    // with records 1 and 2 all zero and therefore empty. A number below 1 throws here, before the
    // file is touched.
    const std::size_t at = offset_of(number);
    if (bytes.size() < at + kRecordSize) bytes.resize(at + kRecordSize, '\0');
    bytes.replace(at, kRecordSize, record);
  }
  write_whole(*fs_, name_, bytes);
  bytes_ = std::move(bytes);
}

std::string RecordFile::read(int number) const {
  const std::size_t at = offset_of(number);
  if (at + 2 > bytes_.size()) return {};
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(bytes_[at + i]); };
  std::size_t length = std::min<std::size_t>(byte(0) | (byte(1) << 8), kMaxText);
  // In a file that ends inside this record only the bytes present are returned; the check above
  // leaves at least two, so the subtraction cannot wrap.
  length = std::min(length, bytes_.size() - at - 2);
  return bytes_.substr(at + 2, length);
}

}  // namespace dromlex
