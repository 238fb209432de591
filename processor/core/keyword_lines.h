#pragma once
// Texts of keyword lines, as TICs by keyword and the links file are written:
// one statement a line, a keyword at the start of the line, blanks, then the
// value. Lines end in CR LF or in LF alone.

#include <string>
#include <string_view>
#include <vector>

namespace dromlex {

struct KeywordLine {
  int number = 0;        // counted from 1
  std::string keyword;   // upper case (keywords have no case)
  std::string value;     // the rest of the line, blanks and tabs at both ends dropped
};

// The lines of `text` that hold anything but blanks and tabs, in order. A
// keyword ends at the first blank or tab; a line end is LF, with a CR
// before it dropped.
std::vector<KeywordLine> keyword_lines(std::string_view text);

}  // namespace dromlex
