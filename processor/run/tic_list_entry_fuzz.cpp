// Reads arbitrary bytes as the "dir *.tic" listing that the TIC list is
// written from: every item either gives a 12-character entry ending in
// ".TIC" or none.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "common/dos_error.h"
#include "common/text_reader.h"
#include "processor/run/tic_list_entry.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace dromlex;
  TextReader listing(std::string(reinterpret_cast<const char*>(data), size));
  std::size_t items = 0;
  try {
    while (!listing.at_end()) {
      if (++items > size) std::abort();  // a read that did not advance
      if (auto entry = tic_list_entry(listing.read_item())) {
        if (entry->size() != 12 || entry->substr(8) != ".TIC") std::abort();
      }
    }
  } catch (const DosError&) {
    // Only blanks were left: the end of the listing.
  }
  return 0;
}
