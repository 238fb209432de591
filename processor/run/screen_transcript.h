#pragma once
// The screen as plain text: what a run that ends with a usage, configuration
// or other failure showed, for output that is not a terminal (cron mails
// standard error to the sysop).

#include <ostream>

#include "common/screen.h"

namespace dromlex {

// Writes the rows from the first to the last one that holds anything, each
// without its trailing blanks, in UTF-8 and ended by "\n".
void write_screen_transcript(const Screen& screen, std::ostream& out);

}  // namespace dromlex
