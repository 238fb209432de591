#pragma once
// The terminal's modes while a program shows its screen there: keys one by
// one without echo, the keypad sending its application sequences. The
// modes the terminal had before come back on every way out of the program.

#include <string>

namespace dromlex {

// What SIGINT, SIGQUIT, SIGHUP and SIGTERM do while a program shows its
// screen.
enum class EndingSignals {
  // The modes come back and the signal ends the program at once.
  end_at_once,
  // The signal is noted (ending_signal()) and wakes a wait on wake_fd():
  // the program ends on its own way out, so that it can tidy up first.
  // Ctrl-C or Ctrl-\ pressed again on the way out, or SIGHUP or SIGTERM
  // while an outside program has the terminal, ends it at once; a later
  // SIGHUP or SIGTERM waits for the way out.
  end_through_the_program,
};

class TerminalModes {
 public:
  // Saves the modes of `in_fd` (when it is a terminal) and sets them for
  // key-by-key input without echo (Ctrl-C still interrupts), then writes
  // `enter` to `out_fd`. From then on the saved modes are set again and
  // `leave` is written on every way out: destruction, exit(), an uncaught
  // exception (std::terminate), and the signals SIGINT, SIGTERM, SIGHUP and
  // SIGQUIT, after which the signal acts as it would have (it is raised
  // again with its default action; with end_through_the_program, once the
  // program has gone its own way out). A stop (SIGTSTP) restores them
  // while the program is stopped and sets them again when it continues.
  // Only one instance may exist at a time (signals are process-wide); a
  // second one throws std::logic_error.
  TerminalModes(int in_fd, int out_fd, std::string enter, std::string leave,
                EndingSignals ending = EndingSignals::end_at_once);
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

  // With end_through_the_program: the signal that asks the program to end
  // (0: none yet), and a descriptor that becomes readable when one came
  // (-1 with end_at_once), for a wait to poll beside its input.
  static int ending_signal();
  static int wake_fd();
};

}  // namespace dromlex
