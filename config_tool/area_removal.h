#pragma once
// The remove dialogue of the area list editor: every entry of DROMLEX.CFG
// is shown in turn, scrolling up the screen, and the sysop answers Y
// (delete it) or N (keep it). The whole list is read before the first
// question and DROMLEX.CFG is replaced once, after the last answer, so the
// file never holds a part of the list.

#include "config_tool/tool.h"

namespace dromlex {

// Runs the dialogue and returns ToolNext::menu. Sets create_first (with a
// beep) when DROMLEX.CFG cannot be read, nothing_to_remove when it has no
// area list or no entry; empties tool.area_values at the end. When the new
// file cannot be written, the failure's description is shown until a key
// is pressed, and both files stay as they were.
ToolNext remove_areas(Tool& tool);

}  // namespace dromlex
