/*
 * Drains any reader through its own read(), serves bytes from memory, and words the kinds of entry
 * that are no regular file.
 */
#include "common/file_system.h"

namespace dromlex {

std::string FileReader::read_rest() {
  std::string contents;
  char chunk[65536];
  while (std::size_t got = read(chunk, sizeof chunk)) contents.append(chunk, got);
  return contents;
}

std::size_t StringFileReader::read(char* buffer, std::size_t size) {
  // copy() stops at the last byte, so at the end it gives 0, which ends read_rest().
  std::size_t n = bytes_.copy(buffer, size, pos_);
  pos_ += n;
  return n;
}

const char* special_kind_text(SpecialKind kind) {
  switch (kind) {
    case SpecialKind::link:
      return "a symbolic link";
    case SpecialKind::fifo:
      return "a FIFO";
    case SpecialKind::socket:
      return "a socket";
    case SpecialKind::device:
      return "a device";
  }
  return "no file";
}

}  // namespace dromlex
