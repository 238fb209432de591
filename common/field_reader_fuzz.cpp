// Reads arbitrary bytes with the field reader, the number reader and the
// at-end test, chosen by the first byte's bits. Every read must either
// advance or fail, so the loop ends within one read per byte.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "common/dos_error.h"
#include "common/number_format.h"
#include "common/text_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const unsigned choices = data[0];
  dromlex::TextReader reader(std::string(reinterpret_cast<const char*>(data) + 1, size - 1));
  std::size_t reads = 0;
  try {
    while (!reader.at_end()) {
      if (++reads > size) std::abort();  // a read that did not advance
      if (choices >> (reads % 8) & 1) {
        (void)dromlex::format_number(reader.read_number());
      } else {
        (void)reader.read_item();
      }
    }
  } catch (const dromlex::DosError&) {
    // Only blanks were left: the end of the file.
    if (!reader.at_end()) std::abort();
  }
  return 0;
}
