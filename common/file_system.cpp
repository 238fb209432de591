#include "common/file_system.h"

namespace dromlex {

std::string FileReader::read_rest() {
  std::string contents;
  char chunk[65536];
  while (std::size_t got = read(chunk, sizeof chunk)) contents.append(chunk, got);
  return contents;
}

}  // namespace dromlex
