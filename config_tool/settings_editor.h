#pragma once
// The settings editor: DROMLEX.CFG loaded into a form of 21 lines, a
// highlight moved with the cursor keys, Enter to edit the highlighted line,
// help on F1 and F3, F2 to check and save, F4 to quit without saving.
//
// While it is open the values are mirrored in the scratch file TICTEST.CFG
// (one 128-byte record per line) and the area lines of DROMLEX.CFG wait in
// AREACFG.CFG, from which the save appends them again, together with the
// entries that waited there already to be added.

#include <optional>
#include <string>
#include <vector>

#include "common/dos_error.h"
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
  // after a save, ToolNext::end after F4. When the load cannot read
  // DROMLEX.CFG (it is there, but "Access denied") or cannot write the
  // work files (a read-only directory), a screen says why, and a key goes
  // back to the main menu (ToolNext::menu); DROMLEX.CFG is untouched and a
  // scratch file that the load created is gone again.
  //
  // A DROMLEX.CFG that the form would not save whole (lines ending in LF
  // alone, read as a few long items; a separator out of its place) is
  // shown as read, with a message on row 22, and F2 refuses to save it,
  // so that the lines it did not read in their place are never dropped.
  //
  // Whatever else ends the form (the keyboard input ending, a signal
  // delivered through the keyboard) leaves the files as F4 does, then goes
  // on out of run().
  ToolNext run();

 private:
  void load();
  // The reading and the work files of load(); their failures name the file.
  void load_files();
  // Copies the area list that follows the settings part into AREACFG.CFG,
  // behind it the entries that waited there to be added.
  void load_area_list(TextReader& cfg, bool with_uploader);
  // The screen that tells why the form cannot open; waits for a key.
  ToolNext explain_load_failure(const DosError& failure);
  ToolNext browse();
  // The whole form drawn afresh, line 1 current.
  void draw();
  void make_current(int line);
  void edit_current_line();
  // Line 5 switched so that the save would drop uploaders: asks first.
  bool uploader_switch_confirmed(const std::string& entry);
  // F2 after a passed check; false when DROMLEX.CFG could not be written.
  bool save();
  ToolNext quit_without_saving();
  // DROMLEX.CFG as it was, TICTEST.CFG gone and AREACFG.CFG as it was
  // before this load (holding only entries that waited to be added).
  void discard_work_files() noexcept;
  // The area lines the save would write.
  AreaLines area_lines() const;
  // `text` on row 22 in light red, with a beep.
  void show_message(const std::string& text);
  // `text` on row 22 in light red, until the next entry ends.
  void show_reason(const std::string& text);
  void clear_message_row();
  // Mirrors the values of `lines` in their scratch records.
  void write_records(const std::vector<int>& lines);

  Tool& tool_;
  Settings values_;
  std::optional<RecordFile> scratch_;
  int current_ = 1;
  bool area_list_from_load_ = false;  // this load wrote AREACFG.CFG
  TextLines waiting_;                 // the entries that waited in AREACFG.CFG
  std::string loaded_uploaded_by_;
  // Why F2 must not save what was loaded; empty when it may.
  std::string unsaveable_;
  bool reason_shown_ = false;  // row 22 shows why an entry was refused
};

}  // namespace dromlex
