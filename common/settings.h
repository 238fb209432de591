#pragma once
// DROMLEX.CFG: the settings part (21 values by line position, present under
// the presence conditions), the separator line "---" and the area list.

#include <optional>
#include <string>
#include <string_view>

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

// One configured file area.
struct AreaEntry {
  std::string area_tag;
  std::string ra_area_number;
  std::string uploader;  // empty when the file stores entries in three lines
  std::string area_dir;  // as stored; the processor removes one trailing "\"
};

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

// Writes the settings part under the presence conditions, then "---".
void write_settings_part(TextWriter& out, const Settings& settings);

// Writes one entry in three or four lines, by `with_uploader`.
void write_area_entry(TextWriter& out, const AreaEntry& entry, bool with_uploader);

}  // namespace dromlex
