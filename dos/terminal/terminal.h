#pragma once
// The terminal backend of the screen and the keyboard: shows a Screen on
// the process's terminal and reads keys from it, with the terminal's own
// key descriptions (terminfo) and the common xterm/VT/Linux console
// sequences, so that F1-F10 and the cursor keys work in xterm, tmux, screen
// and on the Linux console.

#include <memory>
#include <optional>
#include <string>

#include <unistd.h>

#include "common/keyboard.h"
#include "common/screen.h"
#include "dos/terminal/key_decoder.h"
#include "dos/terminal/terminal_modes.h"
#include "dos/terminal/terminal_renderer.h"

namespace dromlex {

// How a program uses the terminal beyond showing its screen.
struct TerminalUse {
  // The rows it needs; with fewer than the screen's 25, the rows shown on
  // such a terminal follow the cursor (see TerminalRenderer).
  int rows_needed = Screen::kRows;
  // What SIGINT, SIGQUIT, SIGHUP and SIGTERM do: with
  // end_through_the_program, wait() throws EndedBySignal.
  EndingSignals ending = EndingSignals::end_at_once;
};

class Terminal : public Keyboard, public ScreenRenderer {
 public:
  // Takes the terminal: key-by-key input without echo (when `in_fd` is a
  // terminal), keypad in application mode, and shows `screen` at once and
  // from then on. `out_fd` must be a terminal (std::runtime_error
  // otherwise). The modes come back on every way out of the program (see
  // TerminalModes); the screen stays as last shown.
  explicit Terminal(Screen& screen, int in_fd = STDIN_FILENO, int out_fd = STDOUT_FILENO,
                    TerminalUse use = {});
  // Gives the terminal back; when the screen had to be shown clipped (the
  // terminal smaller than the program needs), says so once on standard
  // error.
  ~Terminal() override;
  Terminal(const Terminal&) = delete;
  Terminal& operator=(const Terminal&) = delete;

  std::optional<Key> poll() override;
  // Throws std::runtime_error when the input has ended, EndedBySignal when
  // a signal asks the program to end (with end_through_the_program).
  Key wait() override;

  // An outside program is about to use the terminal: modes restored, the
  // screen no longer drawn ...
  void hand_to_program();
  // ... and back: modes set again, the screen measured and repainted.
  void take_back();

  // The screen's changes, drawn by the renderer; a change of the terminal's
  // size (or a continue after a stop) repaints everything at the next one.
  void cells_changed(int row, int col, int count) override;
  void screen_changed() override;
  void cursor_moved(int row, int col) override;
  void beep() override;

 private:
  // timeout_ms: 0 do not wait, -1 wait as long as it takes.
  std::optional<Key> read_key(int timeout_ms);
  // Reads what the input has, waiting up to timeout_ms; false when nothing
  // came.
  bool read_input(int timeout_ms);
  void measure();
  void repaint_if_requested();
  Screen& screen_;
  int in_fd_;
  int out_fd_;
  TerminalUse use_;
  TerminalRenderer renderer_;
  std::unique_ptr<TerminalModes> modes_;
  KeyDecoder decoder_;
  bool input_ended_ = false;
};

// Whether standard output is a terminal. When it is not (run from a mailer
// or cron), dromlex draws nothing there and keeps the screen in memory only.
bool output_is_terminal();

// Empty when standard input and standard output are both terminals, as an
// interactive program needs; otherwise the reason, such as "standard
// output is not a terminal".
std::string interactive_terminal_problem();

// Empty when the terminal on standard output has at least `rows` rows and
// `cols` columns (or does not tell its size); otherwise the reason, such as
// "the terminal is 70x20, smaller than 80x25".
std::string terminal_size_problem(int rows = Screen::kRows, int cols = Screen::kCols);

}  // namespace dromlex
