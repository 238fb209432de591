#pragma once
// dromcfg's main menu: the title bars, the frame with the four options, a
// notice shown once, and the key loop in which only F1 to F4 act.

#include "config_tool/tool.h"

namespace dromlex {

// F2's test: AREACFG.CFG or DROMLEX.CFG can be opened for reading.
bool area_list_available(FileSystem& fs);

// Draws the menu (showing and clearing a pending notice).
void draw_main_menu(Tool& tool);

// Draws the menu and waits for F1 to F4; every other key changes nothing.
// F2 first tests for AREACFG.CFG, then DROMLEX.CFG; without either it
// beeps and draws the menu again with the create-first notice.
ToolNext main_menu(Tool& tool);

// F4: the farewell line on a cleared screen.
void show_farewell(Tool& tool);

}  // namespace dromlex
