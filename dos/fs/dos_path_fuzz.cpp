// Arbitrary bytes as a DOS path: parsed, then its components appended to a
// directory. A component never holds a separator or is empty, and the
// directory it leads to holds no "." or "..".

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "dos/fs/dos_path.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace dromlex;
  const DosPath path = parse_dos_path(std::string(reinterpret_cast<const char*>(data), size));
  if (path.drive && (*path.drive < 'A' || *path.drive > 'Z')) std::abort();
  for (const std::string& component : path.components) {
    if (component.empty() || component.find_first_of("\\/") != std::string::npos) std::abort();
  }
  std::vector<std::string> directory = {"FD", "IN"};
  append_components(directory, path.components);
  for (const std::string& component : directory) {
    if (component == "." || component == "..") std::abort();
  }
  return 0;
}
