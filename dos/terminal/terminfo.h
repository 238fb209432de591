#pragma once
// The terminal's own description (terminfo, through ncurses' low-level
// interface). Kept apart because <term.h> defines many short macros.

#include <string>

namespace dromlex {

// Loads the description of $TERM for the terminal on `fd`; false when there
// is none (the callers then rely on the common sequences).
bool load_terminfo(int fd);

// The string capability `name` (e.g. "kf1", "smkx") of the loaded
// description; empty when it is absent or nothing was loaded.
std::string terminfo_string(const char* name);

}  // namespace dromlex
