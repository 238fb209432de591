#pragma once
// The line entry of dromcfg's forms: the sysop types a value at the cursor,
// within the rest of the cursor's row. A value longer than the room from
// there to column 80 scrolls along that row, its end (and the cursor) in
// view; the entry never wraps onto the next row.

#include <cstddef>
#include <string>

#include "common/keyboard.h"
#include "common/screen.h"

namespace dromlex {

struct FieldEntry {
  std::string text;  // what was typed, code page 437 characters
  // A character that code page 437 lacks was typed: it beeped and is not
  // in `text`, so `text` is not what the sysop meant to enter.
  bool foreign_character = false;
};

// Reads one value from `keyboard`, echoing it in the current colour from
// the cursor onwards. No prompt is printed. Characters 32 to 255 (except
// 127) are typed; Backspace removes the last one; Enter ends the entry and
// returns the whole value, blanks and commas included. While the value
// fits the cells from the cursor's column to column 80 it stands there,
// the cursor after it (on its last character in column 80); a longer value
// shows its last characters in those cells. Only the cells the value has
// covered are written, so what stands beyond them stays. A character
// beyond `limit`, or one that code page 437 lacks, beeps and is dropped;
// other special keys and control characters are ignored.
FieldEntry enter_field(Screen& screen, Keyboard& keyboard, std::size_t limit);

// Why `typed` cannot become a value of DROMLEX.CFG, a line of its own that
// the field reader gives back unchanged, as a text for row 22 ("Not taken:
// ..."); null when it can. Refused: a character that code page 437 lacks
// (dropped while typing), a comma (it splits the line into two items) and
// a double quote in front (it swallows the line ends up to the next one).
const char* reason_not_storable(const FieldEntry& typed);

}  // namespace dromlex
