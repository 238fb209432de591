#include "config_tool/area_list_file.h"

#include <algorithm>
#include <cstddef>
#include <string_view>

#include "common/dos_error.h"
#include "common/text_reader.h"

namespace dromlex {
namespace {

constexpr std::string_view kLineEnd = "\r\n";
constexpr const char* kSeparator = "---";

// `text` cut into its lines; a last line without its line end is a line too.
TextLines split_lines(std::string_view text) {
  TextLines lines;
  while (!text.empty()) {
    std::size_t end = text.find(kLineEnd);
    if (end == std::string_view::npos) {
      lines.emplace_back(text);
      break;
    }
    lines.emplace_back(text.substr(0, end));
    text.remove_prefix(end + kLineEnd.size());
  }
  return lines;
}

// DROMLEX.CFG opened and read past its settings part. Throws DosError when
// it cannot be opened, kInputPastEnd when it ends inside the settings part.
struct ConfigAfterSettings {
  TextReader reader;
  Settings settings;
};

ConfigAfterSettings read_past_settings_part(FileSystem& fs) {
  TextReader reader = TextReader::open(fs, kConfigFileName);
  SettingsPart part = read_settings_part(reader);
  if (!part.complete) throw DosError(kInputPastEnd);
  return {std::move(reader), std::move(part.values)};
}

// Reads the separator item; false when the file ends instead or the item
// does not begin with "-".
bool read_separator(TextReader& reader) {
  if (reader.at_end()) return false;
  try {
    return reader.read_item().starts_with('-');
  } catch (const DosError&) {  // only blanks were left
    return false;
  }
}

// The items after the separator, in entries of three or four; the last one
// may be short.
std::vector<TextLines> read_entries(TextReader& reader, bool with_uploader) {
  const std::size_t size = area_entry_size(with_uploader);
  const TextLines items = read_remaining_items(reader);
  std::vector<TextLines> entries;
  for (std::size_t first = 0; first < items.size(); first += size) {
    const std::size_t end = std::min(first + size, items.size());
    entries.emplace_back(items.begin() + static_cast<std::ptrdiff_t>(first),
                         items.begin() + static_cast<std::ptrdiff_t>(end));
  }
  return entries;
}

// The lines of DROMLEX.CFG after which new entries go: all of them, with a
// separator line added when the file ends right after its settings part,
// and empty lines for the items that a last entry cut short lacks (or the
// new entries would be read out of step). Nothing when the file cannot
// take an area list.
std::optional<TextLines> lines_before_new_entries(FileSystem& fs) {
  try {
    ConfigAfterSettings cfg = read_past_settings_part(fs);
    TextLines lines = split_lines(cfg.reader.text());
    if (cfg.reader.at_end()) {
      lines.emplace_back(kSeparator);
      return lines;
    }
    if (!read_separator(cfg.reader)) return std::nullopt;
    const bool with_uploader = entries_have_uploader(cfg.settings);
    const std::vector<TextLines> entries = read_entries(cfg.reader, with_uploader);
    if (!entries.empty()) lines.resize(lines.size() + area_entry_size(with_uploader) - entries.back().size());
    return lines;
  } catch (const DosError&) {
    return std::nullopt;
  }
}

}  // namespace

bool config_entries_have_uploader(FileSystem& fs) {
  return entries_have_uploader(read_past_settings_part(fs).settings);
}

void ensure_area_work_file(FileSystem& fs) {
  if (fs.status(kAreaWorkFileName).kind == EntryKind::missing) replace_text_file(fs, kAreaWorkFileName, {});
}

void add_to_area_work_file(FileSystem& fs, const AreaEntry& entry, bool with_uploader) {
  TextLines lines;
  try {
    lines = read_all_items(fs, kAreaWorkFileName);
  } catch (const DosError& failure) {
    if (std::string_view(failure.what()) != kFileNotFound) throw;
  }
  for (std::string& line : area_entry_lines(entry, with_uploader)) lines.push_back(std::move(line));
  replace_text_file(fs, kAreaWorkFileName, lines);
}

AddingResult append_area_work_file(FileSystem& fs, BoardLock* lock) {
  TextLines added;
  try {
    added = read_all_items(fs, kAreaWorkFileName);
  } catch (const DosError&) {
    return AddingResult::no_work_file;
  }
  std::optional<TextLines> lines = lines_before_new_entries(fs);
  if (!lines) return AddingResult::no_settings_part;
  lines->insert(lines->end(), added.begin(), added.end());
  write_config_file(fs, *lines, {kAreaWorkFileName}, lock);
  return AddingResult::appended;
}

std::optional<StoredAreaList> read_stored_area_list(FileSystem& fs) {
  ConfigAfterSettings cfg = read_past_settings_part(fs);
  if (!read_separator(cfg.reader)) return std::nullopt;
  StoredAreaList list;
  list.settings_part = split_lines(cfg.reader.text_read());
  list.with_uploader = entries_have_uploader(cfg.settings);
  list.entries = read_entries(cfg.reader, list.with_uploader);
  return list;
}

AreaEntry to_area_entry(const TextLines& items, bool with_uploader) {
  auto item = [&](std::size_t n) { return n < items.size() ? items[n] : std::string(); };
  AreaEntry entry{item(0), item(1), "", ""};
  if (with_uploader) entry.uploader = item(2);
  entry.area_dir = item(with_uploader ? 3 : 2);
  return entry;
}

void write_kept_entries(FileSystem& fs, const StoredAreaList& list, const std::vector<bool>& keep,
                        BoardLock* lock) {
  TextLines lines = list.settings_part;
  for (std::size_t n = 0; n < list.entries.size(); ++n) {
    if (n < keep.size() && keep[n]) lines.insert(lines.end(), list.entries[n].begin(), list.entries[n].end());
  }
  write_config_file(fs, lines, {kAreaWorkFileName}, lock);
}

}  // namespace dromlex
