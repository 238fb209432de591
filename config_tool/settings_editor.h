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
  // after a save, ToolNext::end after F4. Throws DosError naming the file
  // ("TICTEST.CFG: Access denied") when the scratch file or AREACFG.CFG
  // cannot be written at load; DROMLEX.CFG is then untouched and a scratch
  // file that the load created is gone again.
  //
  // A DROMLEX.CFG whose lines end in LF alone reads as a few long items:
  // the form shows what was read, with a message on row 22, and F2 refuses
  // to save, so that the area list inside those items is never dropped.
  ToolNext run();

 private:
  void load();
  // The reading and the work files of load(); their failures name the file.
  void load_files();
  // Copies the area list that follows the settings part into AREACFG.CFG.
  void load_area_list(TextReader& cfg);
  // The whole form drawn afresh, line 1 current.
  void draw();
  void make_current(int line);
  void edit_current_line();
  // F2 after a passed check; false when DROMLEX.CFG could not be written.
  bool save();
  ToolNext quit_without_saving();
  // `text` on row 22 in light red, with a beep.
  void show_message(const std::string& text);
  // Mirrors the values of `lines` in their scratch records.
  void write_records(const std::vector<int>& lines);

  Tool& tool_;
  Settings values_;
  std::optional<RecordFile> scratch_;
  int current_ = 1;
  bool area_list_from_load_ = false;  // this load wrote AREACFG.CFG
  std::string loaded_uploaded_by_;
  bool lf_alone_ = false;  // DROMLEX.CFG's lines end in LF alone
};

}  // namespace dromlex
