/*
 * Reads, extends and rewrites the area list in DROMLEX.CFG, with AREACFG.CFG as the place where
 * new entries wait. One reader goes through the file in a fixed order, settings part, separator,
 * entries, because each step starts where the one before stopped. The settings decide whether an
 * entry has an uploader line, and so how the flat items are cut into entries. Adding and removing
 * both build the full list of lines in memory and hand it to a single write, which also gets the
 * name of the work file to delete.
 */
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
    // Only the CR LF pair ends a line. "A\r\n1" and "A\r\n1\r\n" both give "A" and "1", since
    // nothing is left after the last pair.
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

// A value that is a line of dashes alone: the separator, read as a setting.
bool is_separator_line(const std::string& value) {
  // The test for empty is needed because the search finds no other character in an empty value
  // either.
  return !value.empty() && value.find_first_not_of('-') == std::string::npos;
}

// DROMLEX.CFG as the add dialogue's entries go into it.
struct ConfigForNewEntries {
  // All its lines, with a separator line added when the file ends right
  // after its settings part, and empty lines for the items that a last
  // entry cut short lacks (or the new entries would be read out of step).
  TextLines lines;
  std::vector<TextLines> entries;  // its area list
  bool with_uploader = false;
};

// Nothing when the file cannot take an area list.
std::optional<ConfigForNewEntries> read_for_new_entries(FileSystem& fs) {
  try {
    TextReader reader = TextReader::open(fs, kConfigFileName);
    const SettingsPart part = read_settings_part(reader);
    if (!part.complete) return std::nullopt;
    // The lines come from the whole text, not from what the reader has passed so far, so the old
    // entries are kept as they stand.
    ConfigForNewEntries cfg{split_lines(reader.text()), {}, entries_have_uploader(part.values)};
    switch (read_separator(reader, part)) {
      case Separator::none:
        cfg.lines.emplace_back(kSeparator);
        return cfg;
      case Separator::misplaced:
        return std::nullopt;
      case Separator::found:
        break;
    }
    cfg.entries = group_entries(read_remaining_items(reader), cfg.with_uploader);
    if (!cfg.entries.empty()) {
      // Adds as many empty lines as the last entry lacks: with three items to an entry and two
      // present, 3 - 2 gives one line; a complete entry gives none. group_entries never makes an
      // entry longer than the size, so the difference cannot fall below zero.
      cfg.lines.resize(cfg.lines.size() + area_entry_size(cfg.with_uploader) - cfg.entries.back().size());
    }
    return cfg;
  } catch (const DosError&) {
    return std::nullopt;
  }
}

}  // namespace

TextLines read_area_work_file(FileSystem& fs) {
  try {
    return read_all_items(fs, kAreaWorkFileName);
  } catch (const DosError& failure) {
    // Only a missing file counts as empty. Any other failure goes on to the caller, or entries
    // that are there would be taken for none.
    if (std::string_view(failure.what()) != kFileNotFound) throw;
    return {};
  }
}

Separator read_separator(TextReader& cfg, const SettingsPart& part) {
  try {
    if (!cfg.at_end()) return cfg.read_item().starts_with('-') ? Separator::found : Separator::misplaced;
  } catch (const DosError&) {
    // Only blanks were left: the file ends here.
  }
  // The file ends here, but a settings part that is one line short would have taken "---" as its
  // last setting. Without this check that would pass for a missing separator, and a second one
  // would be added.
  for (int line = 1; line <= kSettingCount; ++line) {
    if (is_separator_line(setting_value(part.values, line))) return Separator::misplaced;
  }
  return Separator::none;
}

std::vector<TextLines> group_entries(const TextLines& items, bool with_uploader) {
  const std::size_t size = area_entry_size(with_uploader);
  std::vector<TextLines> entries;
  for (std::size_t first = 0; first < items.size(); first += size) {
    // Seven items in threes give entries of 3, 3 and 1.
    const std::size_t end = std::min(first + size, items.size());
    entries.emplace_back(items.begin() + static_cast<std::ptrdiff_t>(first),
                         items.begin() + static_cast<std::ptrdiff_t>(end));
  }
  return entries;
}

TextLines new_entries(const TextLines& work_items, const std::vector<TextLines>& stored,
                      bool with_uploader) {
  // Starts as the stored list and grows with each accepted entry, so repeats within the work file
  // are dropped too. With A stored and A, B, B waiting, only the items of B come out.
  std::vector<TextLines> known = stored;
  TextLines items;
  for (TextLines& entry : group_entries(work_items, with_uploader)) {
    if (std::find(known.begin(), known.end(), entry) != known.end()) continue;
    // The items are copied out before the entry is moved into `known`; after the move it would
    // have none left to copy.
    items.insert(items.end(), entry.begin(), entry.end());
    known.push_back(std::move(entry));
  }
  return items;
}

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
  TextLines work_items;
  try {
    work_items = read_all_items(fs, kAreaWorkFileName);
  } catch (const DosError&) {
    // Unlike read_area_work_file, every failure to read ends here, before DROMLEX.CFG is touched.
    return AddingResult::no_work_file;
  }
  std::optional<ConfigForNewEntries> cfg = read_for_new_entries(fs);
  if (!cfg) return AddingResult::no_settings_part;
  const TextLines added = new_entries(work_items, cfg->entries, cfg->with_uploader);
  cfg->lines.insert(cfg->lines.end(), added.begin(), added.end());
  // Written even when `added` is empty: the waiting entries are then in the list already, and the
  // work file can go.
  write_config_file(fs, cfg->lines, {kAreaWorkFileName}, lock);
  return AddingResult::appended;
}

std::optional<StoredAreaList> read_stored_area_list(FileSystem& fs) {
  TextReader reader = TextReader::open(fs, kConfigFileName);
  const SettingsPart part = read_settings_part(reader);
  if (!part.complete) throw DosError(kInputPastEnd);
  if (read_separator(reader, part) != Separator::found) return std::nullopt;
  StoredAreaList list;
  // Must be taken now, with the separator just read and no entry yet. Later it would hold the
  // entries as well, and write_kept_entries would write them twice.
  list.settings_part = split_lines(reader.text_read());
  list.with_uploader = entries_have_uploader(part.values);
  list.entries = group_entries(read_remaining_items(reader), list.with_uploader);
  const TextLines waiting = new_entries(read_area_work_file(fs), list.entries, list.with_uploader);
  // new_entries returns flat items, so they are cut into entries again. They follow the stored
  // ones, and the `keep` flags of write_kept_entries count through both.
  for (TextLines& entry : group_entries(waiting, list.with_uploader)) list.entries.push_back(std::move(entry));
  return list;
}

AreaEntry to_area_entry(const TextLines& items, bool with_uploader) {
  auto item = [&](std::size_t n) { return n < items.size() ? items[n] : std::string(); };
  AreaEntry entry{item(0), item(1), "", ""};
  if (with_uploader) entry.uploader = item(2);
  // The uploader line pushes the directory from the third item to the fourth.
  entry.area_dir = item(with_uploader ? 3 : 2);
  return entry;
}

void write_kept_entries(FileSystem& fs, const StoredAreaList& list, const std::vector<bool>& keep,
                        BoardLock* lock) {
  TextLines lines = list.settings_part;
  for (std::size_t n = 0; n < list.entries.size(); ++n) {
    // An entry without a flag of its own is dropped: two flags for three entries never keep the
    // third.
    if (n < keep.size() && keep[n]) lines.insert(lines.end(), list.entries[n].begin(), list.entries[n].end());
  }
  write_config_file(fs, lines, {kAreaWorkFileName}, lock);
}

}  // namespace dromlex
