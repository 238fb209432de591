#pragma once
// The screen shown when an unpacker cannot be started: the step that ran it
// shows this, tidies its own work, and the run ends without its summary.

#include <string_view>

#include "processor/core/run.h"

namespace dromlex {

// Clears the screen and shows, in colour 7 from the top left,
// "There was a problem executing " + `unpacker`, then the two advice lines,
// the second being `second_advice_line`.
void show_unpacker_failure(Run& run, std::string_view unpacker, std::string_view second_advice_line);

}  // namespace dromlex
