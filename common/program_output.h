#pragma once
// Where a command's standard output goes: a redirection file, the next stage
// of a pipe, or the console (the screen of the program that runs the
// interpreter). Built-in commands, batch files, adapters and in-process
// programs write through it; outside host programs get its file descriptor.

#include <string_view>

namespace dromlex {

class Console {
 public:
  virtual ~Console() = default;
  // Text for the screen, with DOS line ends (CR LF), BEL and BS as DOS
  // would show them.
  virtual void write(std::string_view text) = 0;
  // An outside host program is about to write to the terminal itself: the
  // console steps aside (terminal modes restored) ...
  virtual void hand_terminal_to_program() {}
  // ... and takes it back afterwards (modes set again, screen repainted).
  virtual void take_terminal_back() {}
  // Whether outside host programs that are not redirected may write to the
  // process's own standard output and read the terminal (doscmd, dromcfg's
  // DOS shell). When false (dromlex), their output is collected and written
  // through write(), and their input is /dev/null.
  virtual bool programs_use_terminal() const { return false; }
};

}  // namespace dromlex
