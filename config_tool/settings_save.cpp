/*
 * Builds the lines to save by appending the area lines to the settings part, adding or dropping
 * uploader lines when the switch has changed. reshapes makes that decision for both public
 * functions, so uploaders_dropped counts by the same rule that configuration_lines follows. The
 * items passed in are not altered.
 */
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
    // In an entry without uploader, index 2 is area_dir, so the empty line goes in just before it.
    if (!had_uploader && field == kUploaderIndex) out.emplace_back();
    out.push_back(items[i]);
  }
  return out;
}

bool had_uploader(const AreaLines& areas) { return areas.loaded_uploaded_by == "Y"; }

// Whether the save reshapes the entries of `areas` for `values`.
bool reshapes(const Settings& values, const AreaLines& areas) {
  const bool has_uploader = values.uploaded_by_enabled == "Y";
  // Seven lines in entries of three leave a remainder of 1: field positions are then unreliable,
  // and the list is kept as it is.
  const bool whole_entries = areas.items.size() % area_entry_size(had_uploader(areas)) == 0;
  return areas.from_loaded_file && had_uploader(areas) != has_uploader && whole_entries;
}

}  // namespace

TextLines configuration_lines(const Settings& values, const AreaLines& areas) {
  TextLines lines = settings_part_lines(values);
  const TextLines items = reshapes(values, areas) ? reshaped(areas.items, had_uploader(areas)) : areas.items;
  lines.insert(lines.end(), items.begin(), items.end());
  return lines;
}

std::size_t uploaders_dropped(const Settings& values, const AreaLines& areas) {
  if (!reshapes(values, areas) || !had_uploader(areas)) return 0;
  std::size_t dropped = 0;
  // With four-line entries this visits items 2, 6, 10 and so on.
  for (std::size_t i = kUploaderIndex; i < areas.items.size(); i += area_entry_size(true)) {
    if (!areas.items[i].empty()) ++dropped;
  }
  return dropped;
}

}  // namespace dromlex
