/*
 * Sends console text to the screen and passes requests to hand over the terminal on to the
 * backend, if there is one.
 */
#include "dos/terminal/terminal_console.h"

namespace dromlex {

void TerminalConsole::write(std::string_view text) { screen_.write_console(text); }

void TerminalConsole::hand_terminal_to_program() {
  if (terminal_) terminal_->hand_to_program();
}

void TerminalConsole::take_terminal_back() {
  if (terminal_) terminal_->take_back();
}

}  // namespace dromlex
