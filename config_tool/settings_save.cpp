#include "config_tool/settings_save.h"

#include <cstddef>

namespace dromlex {
namespace {

constexpr std::size_t kUploaderIndex = 2;  // area_tag, ra_area_number, uploader, area_dir

TextLines reshaped(const TextLines& items, bool had_uploader) {
  TextLines out;
  const std::size_t size = area_entry_size(had_uploader);
  for (std::size_t i = 0; i < items.size(); ++i) {
    const std::size_t field = i % size;
    if (had_uploader && field == kUploaderIndex) continue;
    if (!had_uploader && field == kUploaderIndex) out.emplace_back();
    out.push_back(items[i]);
  }
  return out;
}

}  // namespace

TextLines configuration_lines(const Settings& values, const AreaLines& areas) {
  TextLines lines = settings_part_lines(values);
  const bool had_uploader = areas.loaded_uploaded_by == "Y";
  const bool has_uploader = values.uploaded_by_enabled == "Y";
  const bool whole_entries = areas.items.size() % area_entry_size(had_uploader) == 0;
  const bool reshape = areas.from_loaded_file && had_uploader != has_uploader && whole_entries;
  const TextLines items = reshape ? reshaped(areas.items, had_uploader) : areas.items;
  lines.insert(lines.end(), items.begin(), items.end());
  return lines;
}

}  // namespace dromlex
