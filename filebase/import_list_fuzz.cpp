// Arbitrary bytes as a rafile import list: either its entries, each with a
// valid DOS name and a description within one line, or ImportListError.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "dos/fs/dos_name.h"
#include "filebase/import_list.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace dromlex;
  try {
    for (const ImportLine& line :
         parse_import_list(std::string(reinterpret_cast<const char*>(data), size))) {
      if (!is_valid_dos_name(line.name)) std::abort();
      if (line.description.find('\n') != std::string::npos) std::abort();
    }
  } catch (const ImportListError&) {
    // A line that starts with no valid name: reported, nothing imported.
  }
  return 0;
}
