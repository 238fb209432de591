#include "common/text_writer.h"

#include <stdexcept>
#include <utility>

#include "common/dos_error.h"

namespace dromlex {
namespace {

// Written data is handed to the file once this much has gathered.
constexpr std::size_t kFlushSize = 64 * 1024;

}  // namespace

TextWriter TextWriter::open(FileSystem& fs, std::string_view name, Mode mode) {
  return TextWriter(mode == Mode::append ? fs.open_for_appending(name) : fs.open_for_writing(name));
}

TextWriter::TextWriter(std::unique_ptr<FileWriter> file) : file_(std::move(file)) {}

TextWriter::TextWriter(TextWriter&& other) noexcept
    : file_(std::move(other.file_)), buffer_(std::move(other.buffer_)) {}

TextWriter& TextWriter::operator=(TextWriter&& other) noexcept {
  if (this != &other) {
    discard_close();
    file_ = std::move(other.file_);
    buffer_ = std::move(other.buffer_);
  }
  return *this;
}

TextWriter::~TextWriter() { discard_close(); }

void TextWriter::discard_close() noexcept {
  if (!file_) return;
  try {
    flush();
  } catch (const DosError&) {
    // The destructor has no one to tell; close() is the way to learn of it.
  }
  file_.reset();  // a replacement left unclosed leaves the old file as it was
}

void TextWriter::write_line(std::string_view text) {
  write(text);
  write("\r\n");
}

void TextWriter::write(std::string_view text) {
  if (!file_) throw std::logic_error("TextWriter used after close");
  buffer_.append(text);
  if (buffer_.size() >= kFlushSize) flush();
}

void TextWriter::close() {
  if (!file_) return;
  std::unique_ptr<FileWriter> file = std::move(file_);
  std::string pending = std::exchange(buffer_, {});
  file->write(pending);
  file->close();
}

void TextWriter::flush() {
  std::string pending = std::exchange(buffer_, {});
  file_->write(pending);
}

}  // namespace dromlex
