/*
 * Reads and writes the configuration file by walking one table that gives, for each line in file
 * order, the member that holds it and the condition under which it is present. Readers and writers
 * share this table, so both skip the same lines for the same values. The area list follows the
 * settings and a separator; find_area_list must pass over both before read_area_entry can take
 * entries one by one. The uploader switch among the settings decides how many items each entry
 * has.
 */
#include "common/settings.h"

#include <array>

#include "common/dos_error.h"

namespace dromlex {
namespace {

inline constexpr const char* kSeparator = "---";

bool always(const Settings&) { return true; }
// The comparison is exact, so an empty value or "none" in small letters still counts as a scanner
// and its path line is expected.
bool with_scanner(const Settings& s) { return s.virus_scanner != "NONE"; }
bool with_nodediff(const Settings& s) { return s.nodediff_enabled == "Y"; }
bool with_ext1(const Settings& s) { return s.ext1_enabled == "Y"; }
// Both switches are tested because ext2_enabled may still hold "Y" in memory after the first
// utility was turned off. Its own line is then left out, and writing the lines that depend on it
// would put the file out of step.
bool with_ext2(const Settings& s) { return s.ext1_enabled == "Y" && s.ext2_enabled == "Y"; }

// The order is the file format, and a condition may look only at members of earlier rows, because
// a reader tests it before later values are filled. With no scanner, NodeDiff or external utility,
// 10 of the 21 lines remain.
constexpr std::array<SettingLine, kSettingCount> kSettingLines{{
    {"Logging Level", &Settings::log_level, always, false},
    {"Copy or Delete", &Settings::file_mode, always, false},
    {"Virus Scan", &Settings::virus_scanner, always, false},
    {"Path to Virus Scanner", &Settings::scanner_path, with_scanner, true},
    {"Uploaded By", &Settings::uploaded_by_enabled, always, false},
    {"Remove Old Files", &Settings::remove_replaced, always, false},
    {"Decompress NodeDiff", &Settings::nodediff_enabled, always, false},
    {"Decompresses NodeDiff's", &Settings::nodediff_archiver, with_nodediff, false},
    {"Move or Delete NodeDiff", &Settings::nodediff_delete, with_nodediff, false},
    {"Decompress NodeDiff To", &Settings::nodediff_dir, with_nodediff, true},
    {"Import File_Id.Diz", &Settings::import_file_id_diz, always, false},
    {"Path to Decompression Programs", &Settings::archiver_path, always, true},
    {"Path to Inbound Directory", &Settings::inbound_path, always, true},
    {"External Utility #1", &Settings::ext1_enabled, always, false},
    {"Path to External Utility #1", &Settings::ext1_path, with_ext1, true},
    {"Name of External Utility #1", &Settings::ext1_name, with_ext1, false},
    {"Command Line - External Utility #1", &Settings::ext1_args, with_ext1, false},
    {"External Utility #2", &Settings::ext2_enabled, with_ext1, false},
    {"Path to External Utility #2", &Settings::ext2_path, with_ext2, true},
    {"Name of External Utility #2", &Settings::ext2_name, with_ext2, false},
    {"Command Line - External Utility #2", &Settings::ext2_args, with_ext2, false},
}};

}  // namespace

const std::array<SettingLine, kSettingCount>& setting_lines() { return kSettingLines; }

std::string& setting_value(Settings& settings, int line) {
  return settings.*kSettingLines.at(static_cast<std::size_t>(line - 1)).value;
}

const std::string& setting_value(const Settings& settings, int line) {
  return settings.*kSettingLines.at(static_cast<std::size_t>(line - 1)).value;
}

SettingsPart read_settings_part(TextReader& cfg) {
  SettingsPart part;
  for (const SettingLine& line : kSettingLines) {
    // An absent line uses up no item of the file; its member stays empty and the next row gets the
    // next item.
    if (!line.present(part.values)) continue;
    try {
      part.values.*line.value = cfg.read_item();
    } catch (const DosError&) {  // the file ended: what was read stays
      return part;
    }
  }
  part.complete = true;
  return part;
}

bool entries_have_uploader(const Settings& settings) { return settings.uploaded_by_enabled == "Y"; }

bool reads_back_as_one_item(std::string_view value) {
  // A quote is refused only as the first character; further inside the value it is accepted.
  return value.find(',') == std::string_view::npos && !value.starts_with('"');
}

std::string remove_trailing_backslash(std::string value) {
  // Only one is removed: "C:\IN\" becomes "C:\IN", and the root "C:\" becomes "C:".
  if (!value.empty() && value.back() == '\\') value.pop_back();
  return value;
}

Settings read_settings(TextReader& cfg) {
  Settings settings;
  for (const SettingLine& line : kSettingLines) {
    if (!line.present(settings)) continue;
    std::string value = cfg.read_item();
    // Removing the backslash here cannot change which lines follow, because no presence condition
    // looks at a directory value.
    settings.*line.value = line.directory ? remove_trailing_backslash(std::move(value)) : value;
  }
  return settings;
}

Settings read_settings(FileSystem& fs) {
  TextReader cfg = TextReader::open(fs, kConfigFileName);
  return read_settings(cfg);
}

AreaList find_area_list(TextReader cfg) {
  Settings settings = read_settings(cfg);
  // The settings had to be read in full to know how many items come before the separator. Only its
  // first character is tested, so "-----" also counts, and it must be read before cfg is moved
  // into the result.
  bool present = cfg.read_item().starts_with('-');
  return AreaList{std::move(cfg), entries_have_uploader(settings), present};
}

std::optional<AreaEntry> read_area_entry(AreaList& list) {
  if (!list.present || list.reader.at_end()) return std::nullopt;
  AreaEntry entry;
  try {
    entry.area_tag = list.reader.read_item();
    entry.ra_area_number = list.reader.read_item();
    // The flag must be the one from this same file: with the wrong one, each later item would land
    // in the wrong member.
    if (list.with_uploader) entry.uploader = list.reader.read_item();
    entry.area_dir = list.reader.read_item();
  } catch (const DosError&) {
    // The file ended inside the entry: what was read of it matches nothing,
    // and nothing follows it.
    return std::nullopt;
  }
  return entry;
}

std::vector<std::string> settings_part_lines(const Settings& settings) {
  std::vector<std::string> lines;
  for (const SettingLine& line : kSettingLines) {
    // A value whose line is absent is dropped even if it is not empty, so that a reader judging
    // the same conditions stays in step.
    if (line.present(settings)) lines.push_back(settings.*line.value);
  }
  lines.emplace_back(kSeparator);
  return lines;
}

void write_settings_part(TextWriter& out, const Settings& settings) {
  for (const std::string& line : settings_part_lines(settings)) out.write_line(line);
}

std::vector<std::string> area_entry_lines(const AreaEntry& entry, bool with_uploader) {
  // This order must match read_area_entry, with the uploader between the area number and the
  // directory. Without the flag a filled uploader is not written.
  std::vector<std::string> lines{entry.area_tag, entry.ra_area_number};
  if (with_uploader) lines.push_back(entry.uploader);
  lines.push_back(entry.area_dir);
  return lines;
}

void write_area_entry(TextWriter& out, const AreaEntry& entry, bool with_uploader) {
  for (const std::string& line : area_entry_lines(entry, with_uploader)) out.write_line(line);
}

}  // namespace dromlex
