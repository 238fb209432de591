#pragma once
// DROMLEX.CFG: the settings part (21 values by line position, present under
// the presence conditions), the separator line "---" and the area list.

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/file_system.h"
#include "common/text_reader.h"
#include "common/text_writer.h"

namespace dromlex {

inline constexpr const char* kConfigFileName = "DROMLEX.CFG";

// The 21 configuration values, each held exactly as read; absent lines give
// empty texts. Directory settings have lost one trailing backslash once read.
struct Settings {
  std::string log_level;
  std::string file_mode;
  std::string virus_scanner;
  std::string scanner_path;
  std::string uploaded_by_enabled;
  std::string remove_replaced;
  std::string nodediff_enabled;
  std::string nodediff_archiver;
  std::string nodediff_delete;
  std::string nodediff_dir;
  std::string import_file_id_diz;
  std::string archiver_path;
  std::string inbound_path;
  std::string ext1_enabled;
  std::string ext1_path;
  std::string ext1_name;
  std::string ext1_args;
  std::string ext2_enabled;
  std::string ext2_path;
  std::string ext2_name;
  std::string ext2_args;
};

// One line of the settings part.
struct SettingLine {
  const char* label;               // the utility's name for it
  std::string Settings::*value;
  bool (*present)(const Settings&);  // whether the line is in the file, judged
                                     // on the values of the lines before it
  bool directory;                  // the processor removes one trailing "\"
};

inline constexpr int kSettingCount = 21;

// The settings part in file order: element n - 1 describes line n.
const std::array<SettingLine, kSettingCount>& setting_lines();

// The value of line `line` (1 to 21).
std::string& setting_value(Settings& settings, int line);
const std::string& setting_value(const Settings& settings, int line);

// The settings part as it stands in the file, for the configuration utility.
struct SettingsPart {
  Settings values;        // exactly as read: no case change, no backslash removed
  bool complete = false;  // false: the file ended first; the rest stayed empty
};

// Reads the settings part from `cfg` (positioned at its start) under the
// presence conditions. Never throws for a short file: `cfg` is then at its
// end.
SettingsPart read_settings_part(TextReader& cfg);

// One configured file area.
struct AreaEntry {
  std::string area_tag;
  std::string ra_area_number;
  std::string uploader;  // empty when the file stores entries in three lines
  std::string area_dir;  // as stored; the processor removes one trailing "\"
};

// Whether the area list of a file with these settings stores an entry in
// four lines (with the uploader) rather than three: its uploaded_by_enabled
// is exactly "Y". Every reader and writer of area entries decides by this.
bool entries_have_uploader(const Settings& settings);

// How many lines (items) an entry has: four with the uploader, else three.
inline std::size_t area_entry_size(bool with_uploader) { return with_uploader ? 4 : 3; }

// Whether `value`, written as a line of its own, reads back as that one
// item: a comma would split it and a double quote in front would swallow
// the line ends up to the next quote, shifting every later line.
bool reads_back_as_one_item(std::string_view value);

// Removes one trailing backslash, if there is one.
std::string remove_trailing_backslash(std::string value);

// Reads the settings part from `cfg` (positioned at its start). Throws
// DosError(kInputPastEnd) when the file ends before all present settings
// are read.
Settings read_settings(TextReader& cfg);

// Opens DROMLEX.CFG in the current directory and reads its settings part.
// Throws DosError (file missing, file short).
Settings read_settings(FileSystem& fs);

// An open DROMLEX.CFG positioned at its first area-list item.
struct AreaList {
  TextReader reader;
  bool with_uploader = false;  // the file's own uploaded_by_enabled is "Y"
  bool present = false;        // the separator line began with "-"
};

// find_area_list: passes over the settings part of `cfg` under its presence
// conditions (evaluated on the values read in this pass) and the separator.
// Throws DosError(kInputPastEnd) when the file ends before the separator.
AreaList find_area_list(TextReader cfg);

// read_area_entry: the next entry, or nullopt at the end of the list. An
// entry cut short by the end of the file matches nothing: nullopt as well.
std::optional<AreaEntry> read_area_entry(AreaList& list);

// The lines of the settings part under the presence conditions, then "---".
std::vector<std::string> settings_part_lines(const Settings& settings);

// Writes the settings part under the presence conditions, then "---".
void write_settings_part(TextWriter& out, const Settings& settings);

// The lines of one entry, three or four by `with_uploader`.
std::vector<std::string> area_entry_lines(const AreaEntry& entry, bool with_uploader);

// Writes one entry in three or four lines, by `with_uploader`.
void write_area_entry(TextWriter& out, const AreaEntry& entry, bool with_uploader);

}  // namespace dromlex
