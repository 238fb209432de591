#pragma once
// What every screen of dromcfg works with: the files of the current
// directory, the command interpreter (for the DOS shell), the screen and the
// keyboard, the two notices that the main menu shows once, and the area
// editor's entry values. Screens take it by reference and return the screen
// that follows.

#include <string>

#include "common/board_lock.h"
#include "common/command_runner.h"
#include "common/file_system.h"
#include "common/keyboard.h"
#include "common/screen.h"
#include "common/settings.h"

namespace dromlex {

// The screen that runs next; the main loop of dromcfg dispatches on it.
enum class ToolNext {
  menu,             // draw the main menu afresh
  settings_editor,  // F1: load DROMLEX.CFG into the settings form
  area_list,        // F2: the area list editor (after its existence test)
  dos_shell,        // F3
  quit,             // F4 in the menu: the farewell line, exit status 0
  end,              // F4 in the settings editor: exit status 0, no farewell
};

// Each flag is shown by the next drawing of the main menu, then cleared.
struct MenuNotices {
  bool create_first = false;       // F2 without AREACFG.CFG and DROMLEX.CFG
  bool nothing_to_remove = false;  // the area list editor found no entry
};

struct Tool {
  Tool(FileSystem& fs_in, CommandRunner& shell_in, Screen& screen_in, Keyboard& keyboard_in)
      : fs(fs_in), shell(shell_in), screen(screen_in), keyboard(keyboard_in) {}

  FileSystem& fs;
  CommandRunner& shell;
  Screen& screen;
  Keyboard& keyboard;
  MenuNotices notices;
  // The drive and directory dromcfg started in ("C:\\BBS"); the DOS shell
  // comes back to them.
  std::string start_dir;
  // The command line that the DOS shell runs (COMSPEC); empty for the
  // embedded interpreter's own prompt.
  std::string comspec;
  // The board's lock, held while DROMLEX.CFG is written; null: none.
  BoardLock* board_lock = nullptr;
  // The area list editor's entry values: the entry being added (or the one
  // the remove dialogue shows). They live for the whole run, so values typed
  // into a form that was left unconfirmed are there when it opens again.
  AreaEntry area_values;
};

}  // namespace dromlex
