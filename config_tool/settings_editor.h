#pragma once
// The settings editor: DROMLEX.CFG loaded into a form of 21 lines, a
// highlight moved with the cursor keys, Enter to edit the highlighted line,
// help on F1 and F3, F2 to check and save, F4 to quit without saving.
//
// While it is open the values are mirrored in the scratch file TICTEST.CFG
// (one 128-byte record per line) and the area lines of DROMLEX.CFG wait in
// AREACFG.CFG, from which the save appends them again.

#include <optional>
#include <string>

#include "common/record_file.h"
#include "common/settings.h"
#include "config_tool/settings_save.h"
#include "config_tool/tool.h"

namespace dromlex {

inline constexpr const char* kScratchFileName = "TICTEST.CFG";

class SettingsEditor {
 public:
  explicit SettingsEditor(Tool& tool) : tool_(tool) {}

  // Loads, draws the form and runs its key loop. Returns ToolNext::menu
  // after a save, ToolNext::end after F4. Throws DosError when the scratch
  // file or AREACFG.CFG cannot be written at load (DROMLEX.CFG untouched).
  ToolNext run();

 private:
  void load();
  // Copies the area list that follows the settings part into AREACFG.CFG.
  void load_area_list(TextReader& cfg);
  // The whole form drawn afresh, line 1 current.
  void draw();
  void make_current(int line);
  void edit_current_line();
  // F2 after a passed check; false when DROMLEX.CFG could not be written.
  bool save();
  ToolNext quit_without_saving();
  // Mirrors the values of `lines` in their scratch records.
  void write_records(const std::vector<int>& lines);

  Tool& tool_;
  Settings values_;
  std::optional<RecordFile> scratch_;
  int current_ = 1;
  bool area_list_from_load_ = false;  // this load wrote AREACFG.CFG
  std::string loaded_uploaded_by_;
};

}  // namespace dromlex
