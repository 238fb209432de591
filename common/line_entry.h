#pragma once
// Line entry: the sysop types a line at the cursor and ends it with Enter.

#include <cstddef>
#include <string>

#include "common/keyboard.h"
#include "common/screen.h"

namespace dromlex {

// The longest line that enter_line takes by default (the DOS input buffer).
inline constexpr std::size_t kLineEntryLimit = 255;

// Reads one line from `keyboard`, echoing it at the cursor in the current
// colour. No prompt is printed. Characters 32 to 255 (except 127) are
// typed; Backspace removes the last one and blanks its cell; Enter ends the
// entry and returns the whole line, blanks and commas included (an empty
// line gives an empty text). Special keys and other control characters are
// ignored. At column 80 the line goes on at column 1 of the next row, as
// printing does (scrolling at the bottom), and Backspace goes back across
// that edge. A character beyond `limit` beeps and is dropped. The cursor
// stays after the typed text.
std::string enter_line(Screen& screen, Keyboard& keyboard, std::size_t limit = kLineEntryLimit);

}  // namespace dromlex
