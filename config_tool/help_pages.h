#pragma once
// The help pages of the settings form: the page on how the form is used
// (F3) and one page per form line (F1). A page fills a cleared screen and
// stays until a key is pressed; that key, whichever it is (function and
// cursor keys too), only closes the page. The screen is cleared again
// afterwards and the caller draws the form afresh.

#include "config_tool/tool.h"

namespace dromlex {

// F3: the help-on-help page.
void show_help_on_help(Tool& tool);

// F1 while form line `current_line` (1-21) is highlighted: the field page
// that explains that line. Throws std::out_of_range for another number.
void show_help(Tool& tool, int current_line);

// The field page (1-17) of form line `line` (1-21): page n for line n up to
// 17; the second external utility's lines 18-21 share pages 14-17 with the
// first one's. Throws std::out_of_range for another number.
int help_page_for_line(int line);

}  // namespace dromlex
