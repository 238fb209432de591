// Reads arbitrary bytes as DROMLEX.CFG the way the programs do: the
// settings part, then the area list entry by entry. Only the documented
// DosError may come out, and the entry loop must end.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "common/dos_error.h"
#include "common/settings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string contents(reinterpret_cast<const char*>(data), size);
  try {
    dromlex::TextReader cfg(contents);
    (void)dromlex::read_settings(cfg);
    dromlex::AreaList list = dromlex::find_area_list(dromlex::TextReader(contents));
    std::size_t entries = 0;
    while (dromlex::read_area_entry(list)) {
      if (++entries > size) std::abort();  // an entry that consumed nothing
    }
  } catch (const dromlex::DosError&) {
    // A file short of its settings part or separator.
  }
  return 0;
}
