#pragma once
// The screen as plain text: what a run that ends with a usage, configuration
// or other failure showed, for output that is not a terminal (cron mails
// standard error to the sysop).

#include <ostream>

#include "common/screen.h"

namespace dromlex {

// Writes the rows from the first to the last one that holds anything, each
// without its trailing blanks and ended by "\n". Characters are written as
// they are held (code page 437).
void write_screen_transcript(const Screen& screen, std::ostream& out);

}  // namespace dromlex
