#pragma once
// The two gates of the settings form: the acceptance rule that judges each
// typed entry, and the completeness check that F2 runs before saving.

#include <optional>
#include <string>
#include <vector>

#include "common/screen.h"
#include "common/settings.h"

namespace dromlex {

// Whether line `line` takes any text (a path, a name or a command line)
// rather than one of a few answers.
bool takes_any_text(int line);

// What a refused entry of line `line` does: a beep (none on line 14), and
// on line 1 a blank at column 70.
void refuse_entry(Screen& screen, int line);

// Judges `entry` (already upper-cased where the line asks for it) for form
// line `line`. Accepted: the value changes, the row is redrawn, lines that
// depend on it are emptied or marked as the rule says, and the answer lists
// every line whose value changed (the line itself first). Refused: a beep
// (none on line 14), line 1 blanks column 70, the value stays, and the
// answer is nullopt. A comma anywhere or a double quote as the first
// character is refused on every line: DROMLEX.CFG could not carry it back.
std::optional<std::vector<int>> accept_entry(Screen& screen, Settings& values, int line,
                                             const std::string& entry);

// The first line that F2 finds incomplete, or nullopt when every tested line
// holds a value. Lines 17 and 21 are never tested; a line whose switch is
// not exactly on is not tested.
std::optional<int> first_incomplete_line(const Settings& values);

// Shows the failed check for `line`: every label plain, two beeps, the
// whole of row 22 cleared and the line's message on it in light red. The caller then makes
// `line` current.
void report_incomplete(Screen& screen, int line);

}  // namespace dromlex
