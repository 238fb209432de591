#pragma once
// A terminal pane as tmux captures it with its colours (`capture-pane -e
// -p`: characters as UTF-8, colours as SGR sequences), and its comparison
// with the in-memory Screen that a program drew.

#include <string>
#include <vector>

#include "common/screen.h"

namespace dromlex::testing {

// A cell as the pane shows it: the character and the SGR colour codes
// (30-37/90-97 and 40-47; -1 for the terminal's default).
struct PaneCell {
  char32_t ch = U' ';
  int fg = -1;
  int bg = -1;
};
// Rows from the top; a row holds the cells up to its last non-blank one
// (tmux drops blanks at a row's end).
using Pane = std::vector<std::vector<PaneCell>>;

// Reads `capture-pane -e -p` output; the SGR state runs on across lines.
Pane parse_pane(const std::string& captured);

// Row `row` (from 1) as UTF-8 text; empty past the pane's end.
std::string pane_text(const Pane& pane, int row);

// Expects the pane to show the screen over rows 1..rows, columns 1..cols:
// each character (code page 437 shown as Unicode), its background, and the
// foreground of every non-blank. Blanks at a row's end may be missing from
// the pane.
void expect_pane_shows(const Pane& pane, const Screen& screen, int rows, int cols);

}  // namespace dromlex::testing
