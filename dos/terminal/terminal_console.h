#pragma once
// The console of a program that owns a Screen: command output goes onto the
// screen, and outside programs get the terminal through the backend.

#include "common/screen.h"
#include "common/program_output.h"
#include "dos/terminal/terminal.h"

namespace dromlex {

class TerminalConsole : public Console {
 public:
  // `terminal` is null when the output is not a terminal: the screen is
  // still written in memory and nothing needs handing over. Both must
  // outlive the console. `programs_use_terminal`: whether unredirected
  // outside programs write to the terminal themselves (false for dromlex,
  // whose outside programs' output is collected and written here).
  TerminalConsole(Screen& screen, Terminal* terminal, bool programs_use_terminal)
      : screen_(screen), terminal_(terminal), programs_use_terminal_(programs_use_terminal) {}

  void write(std::string_view text) override;
  void hand_terminal_to_program() override;
  void take_terminal_back() override;
  bool programs_use_terminal() const override { return programs_use_terminal_; }

 private:
  Screen& screen_;
  Terminal* terminal_;
  bool programs_use_terminal_;
};

}  // namespace dromlex
