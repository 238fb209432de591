/*
 * TYPE reads the whole file before it writes anything, while the ECHO helpers only turn the text
 * after the command word into a value and leave state and output to their caller.
 */
#include "dos/shell/text_commands.h"

#include "common/dos_error.h"
#include "common/text_case.h"
#include "dos/shell/command_line.h"

namespace dromlex {

void run_type(CommandContext& context, const std::vector<std::string>& args) {
  if (!context.takes(args, 1, 1)) return;
  std::string text;
  try {
    text = context.fs.open_for_reading(args[0])->read_rest();
  } catch (const DosError& failure) {
    context.error(std::string(failure.what()) + " - " + args[0]);
    return;
  }
  std::size_t end = text.find('\x1a');
  // The Ctrl-Z itself is cut off too.
  if (end != std::string::npos) text.resize(end);
  context.output.write(text);
}

std::optional<bool> echo_switch(std::string_view tail) {
  std::string word = to_upper_ascii(trim_blanks(tail));
  if (word == "ON") return true;
  if (word == "OFF") return false;
  return std::nullopt;
}

bool echo_reports_state(std::string_view tail) { return trim_blanks(tail).empty(); }

std::string echo_line(std::string_view tail) {
  // An empty tail is handled apart because substr(1) would throw on it.
  std::string line(tail.empty() ? tail : tail.substr(1));
  line += "\r\n";
  return line;
}

std::string echo_state_line(bool on) { return on ? "ECHO is on\r\n" : "ECHO is off\r\n"; }

}  // namespace dromlex
