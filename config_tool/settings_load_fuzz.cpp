// Arbitrary bytes as the DROMLEX.CFG that dromcfg's settings editor loads:
// the settings part, the separator, then the area list's items taken as
// entries of three or four lines, as the area screens read them. Only the
// documented DosError may come out.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

#include "common/dos_error.h"
#include "common/settings.h"
#include "config_tool/area_list_file.h"
#include "config_tool/config_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace dromlex;
  TextReader cfg(std::string(reinterpret_cast<const char*>(data), size));
  bool with_uploader = false;
  try {
    const SettingsPart part = read_settings_part(cfg);
    if (!part.complete || !cfg.read_item().starts_with('-')) return 0;
    with_uploader = entries_have_uploader(part.values);
  } catch (const DosError&) {
    return 0;  // ended before its separator
  }
  const TextLines items = read_remaining_items(cfg);
  const std::size_t per_entry = with_uploader ? 4 : 3;
  for (std::size_t first = 0; first < items.size(); first += per_entry) {
    const auto begin = items.begin() + static_cast<std::ptrdiff_t>(first);
    const auto end = items.begin() + static_cast<std::ptrdiff_t>(std::min(first + per_entry, items.size()));
    (void)to_area_entry(TextLines(begin, end), with_uploader);
  }
  return 0;
}
