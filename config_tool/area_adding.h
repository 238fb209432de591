#pragma once
// The add dialogue of the area list editor: a form of four fields (area
// tag, RA file-base number, uploader, directory), each entry confirmed with
// Y and collected in AREACFG.CFG; F1 with an empty tag appends the
// collected entries to DROMLEX.CFG and goes back to the main menu.

#include "config_tool/tool.h"

namespace dromlex {

// Runs the dialogue on tool.area_values (which stay for the whole run) and
// returns ToolNext::menu, with a menu notice set where the dialogue ends
// without adding: nothing_to_remove when there was nothing to append,
// create_first (and a beep) when DROMLEX.CFG cannot be read or cannot take
// an area list. A write that fails (a full disk, a dromlex run holding the
// board) keeps the form open with the reason on row 22, so that F1 can try
// again; the entries wait in AREACFG.CFG meanwhile.
ToolNext add_areas(Tool& tool);

}  // namespace dromlex
