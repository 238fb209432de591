#pragma once
// The area list editor, opened by F2 in the main menu once AREACFG.CFG or
// DROMLEX.CFG exists: a choice screen that leads to the add dialogue (F9)
// or the remove dialogue (F10). F1 to F4 keep their main-menu meaning there.

#include "config_tool/tool.h"

namespace dromlex {

// The choice screen and the dialogue chosen from it. Returns the screen
// that follows: the main menu after either dialogue, or what F1-F4 mean in
// the main menu (settings_editor, area_list, dos_shell, quit).
ToolNext run_area_editor(Tool& tool);

// The answer that `key` gives to a Y/N question: 'Y' or 'N' for the letter
// in either case, 0 for every other key.
char yes_no_answer(const Key& key);

// What the editor does when DROMLEX.CFG cannot be read where it needs the
// file: one beep, the create-first notice, back to the main menu.
ToolNext ask_for_config_first(Tool& tool);

}  // namespace dromlex
