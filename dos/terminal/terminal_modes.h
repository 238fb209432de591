#pragma once
// The terminal's modes while a program shows its screen there: keys one by
// one without echo, the keypad sending its application sequences. The
// modes the terminal had before come back on every way out of the program.

#include <string>

namespace dromlex {

class TerminalModes {
 public:
  // Saves the modes of `in_fd` (when it is a terminal) and sets them for
  // key-by-key input without echo (Ctrl-C still interrupts), then writes
  // `enter` to `out_fd`. From then on the saved modes are set again and
  // `leave` is written on every way out: destruction, exit(), an uncaught
  // exception (std::terminate), and the signals SIGINT, SIGTERM, SIGHUP and
  // SIGQUIT, after which the signal acts as it would have (it is raised
  // again with its default action). A stop (SIGTSTP) restores them while
  // the program is stopped and sets them again when it continues. Only one
  // instance may exist at a time (signals are process-wide); a second one
  // throws std::logic_error.
  TerminalModes(int in_fd, int out_fd, std::string enter, std::string leave);
  ~TerminalModes();
  TerminalModes(const TerminalModes&) = delete;
  TerminalModes& operator=(const TerminalModes&) = delete;

  // The saved modes back while an outside program uses the terminal; in
  // that time SIGINT and SIGQUIT are left to the program.
  void suspend();
  // Our modes again after suspend().
  void resume();

  // True once after the terminal's size changed or the program continued
  // after a stop: the screen should be measured and painted again.
  static bool take_repaint_request();
};

}  // namespace dromlex
