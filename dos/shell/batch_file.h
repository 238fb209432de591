#pragma once
// A batch file (.BAT) as the interpreter runs it: its lines, its labels,
// and the reading of one line ("@" silences its echo, ":" starts a label)
// and of IF [NOT] ERRORLEVEL n.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dromlex {

class BatchFile {
 public:
  // The lines of the file's `text` (CR LF or LF line ends; a Ctrl-Z ends
  // the text).
  explicit BatchFile(std::string_view text);

  std::size_t size() const { return lines_.size(); }
  const std::string& line(std::size_t index) const { return lines_[index]; }

  // Index of the line after the label `label` (":LABEL", compared without
  // case, from the top), or nullopt.
  std::optional<std::size_t> line_after_label(std::string_view label) const;

 private:
  std::vector<std::string> lines_;
};

// One line of a batch file as the interpreter reads it.
struct BatchLine {
  bool label = false;   // ":NAME": nothing runs
  bool silent = false;  // "@" in front: not echoed
  std::string command;  // the line without leading blanks and "@"
};
BatchLine read_batch_line(std::string_view line);

// The label a ":" line or a GOTO names: the first word, without a leading
// ":" (upper case).
std::string label_name(std::string_view text);

// `line` with %0 to %9 replaced by the batch's parameters (empty beyond
// them) and %% by %.
std::string substitute_parameters(std::string_view line, const std::vector<std::string>& params);

// IF [NOT] ERRORLEVEL n command: true when the errorlevel is n or more
// (NOT inverts it).
struct ErrorlevelTest {
  bool negate = false;
  int level = 0;
  std::string command;
  bool holds(int errorlevel) const { return (errorlevel >= level) != negate; }
};
// nullopt when `tail` is no such test.
std::optional<ErrorlevelTest> read_errorlevel_test(std::string_view tail);

}  // namespace dromlex
