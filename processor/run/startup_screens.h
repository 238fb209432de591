#pragma once
// The two screens with which dromlex refuses to start: the usage screen (no
// log path given) and the configuration screen (DROMLEX.CFG missing or
// short, or the inbound directory missing).

#include <string_view>

#include "common/screen.h"

namespace dromlex {

void show_usage_screen(Screen& screen);
void show_configuration_screen(Screen& screen);

// Shows the description of a failure that ends the program, in colour 7 on
// a line of its own below what the screen holds.
void show_failure_description(Screen& screen, std::string_view description);

}  // namespace dromlex
