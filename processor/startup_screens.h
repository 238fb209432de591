#pragma once
// The two screens with which dromlex refuses to start: the usage screen (no
// log path given) and the configuration screen (DROMLEX.CFG missing or
// short, or the inbound directory missing).

#include "common/screen.h"

namespace dromlex {

void show_usage_screen(Screen& screen);
void show_configuration_screen(Screen& screen);

}  // namespace dromlex
