#pragma once
// What the area list editor does to DROMLEX.CFG and its work file
// AREACFG.CFG. DROMLEX.CFG is only ever replaced whole (write_config_file),
// its settings part kept line for line as it stands; entries are read and
// written in three or four lines by the same rule as dromlex reads them.

#include <optional>
#include <string>
#include <vector>

#include "common/file_system.h"
#include "common/settings.h"
#include "config_tool/config_file.h"

namespace dromlex {

// What stands after the settings part of DROMLEX.CFG.
enum class Separator {
  found,      // a line that begins with "-": the area list follows it
  none,       // the file ends with (or inside) its settings part
  misplaced,  // another line stands there, or a line of dashes alone was
              // read as a setting: the separator is out of its place, and
              // every line after it would be read out of step
};

// Reads past the separator of `cfg`, which has just read the settings
// part `part`.
Separator read_separator(TextReader& cfg, const SettingsPart& part);

// `items` cut into entries of three or four (by `with_uploader`); the last
// one may be short.
std::vector<TextLines> group_entries(const TextLines& items, bool with_uploader);

// The items of the entries in `work_items` (AREACFG.CFG) that are new to
// `stored` (the area list of DROMLEX.CFG): an entry that the list or an
// earlier entry of the work file holds already, item for item, adds
// nothing for dromlex and is left out, so that a copy of the list that a
// killed settings editor left behind never doubles the list.
TextLines new_entries(const TextLines& work_items, const std::vector<TextLines>& stored,
                      bool with_uploader);

// The items of AREACFG.CFG; none when it does not exist. Throws DosError
// when it is there but cannot be read.
TextLines read_area_work_file(FileSystem& fs);

// Whether DROMLEX.CFG stores entries with their uploader line (its settings
// part read under the presence conditions). Throws DosError when the file
// cannot be opened, or kInputPastEnd when it ends inside its settings part.
bool config_entries_have_uploader(FileSystem& fs);

// Creates AREACFG.CFG, empty, unless it exists. Throws DosError.
void ensure_area_work_file(FileSystem& fs);

// Adds `entry` at the end of AREACFG.CFG (created when missing), in three
// or four lines by `with_uploader`. The work file is replaced whole, so a
// failure (DosError) leaves it as it was.
void add_to_area_work_file(FileSystem& fs, const AreaEntry& entry, bool with_uploader);

enum class AddingResult {
  appended,           // DROMLEX.CFG holds the work file's entries; AREACFG.CFG is gone
  no_work_file,       // AREACFG.CFG cannot be read: nothing to append
  no_settings_part,   // DROMLEX.CFG is missing, ends inside its settings part or
                      // has its separator out of place; the entries wait in
                      // AREACFG.CFG for the settings editor's save
};

// The end of the add dialogue: the entries of AREACFG.CFG that are new to
// the area list of DROMLEX.CFG (new_entries) appended to it, one item per
// line. A file that ends right after its settings part gets its separator
// line first, and a last line without its line end gets one. Only then is
// AREACFG.CFG deleted. DROMLEX.CFG is
// written holding `lock` (when given). Throws DosError when the write
// fails (kBoardBusy when a dromlex run holds the board); both files are
// then as they were.
AddingResult append_area_work_file(FileSystem& fs, BoardLock* lock = nullptr);

// The area list of DROMLEX.CFG as the remove dialogue works on it.
struct StoredAreaList {
  // The file's lines up to and including the separator line, as they stand.
  TextLines settings_part;
  bool with_uploader = false;
  // The items of each entry in file order (the last one of the file may
  // have fewer items than the others when the file ends inside it), then
  // the entries that wait in AREACFG.CFG to be added (new_entries).
  std::vector<TextLines> entries;
};

// Reads the whole area list of DROMLEX.CFG and the entries waiting in
// AREACFG.CFG. Nothing when the file has no separator line after its
// settings part (so no area list for its readers). Throws DosError when
// the file (or an AREACFG.CFG that is there) cannot be read, or
// kInputPastEnd when DROMLEX.CFG ends inside its settings part.
std::optional<StoredAreaList> read_stored_area_list(FileSystem& fs);

// The entry `items` of a stored list as an AreaEntry; missing items give
// empty texts.
AreaEntry to_area_entry(const TextLines& items, bool with_uploader);

// Replaces DROMLEX.CFG by its settings part and the entries of `list`
// whose `keep` flag is set, in their order, holding `lock` (when given);
// then deletes AREACFG.CFG, whose waiting entries are in DROMLEX.CFG now or
// were answered away. Throws DosError (kBoardBusy when a dromlex run
// holds the board); DROMLEX.CFG and AREACFG.CFG are then as they were.
void write_kept_entries(FileSystem& fs, const StoredAreaList& list, const std::vector<bool>& keep,
                        BoardLock* lock = nullptr);

}  // namespace dromlex
