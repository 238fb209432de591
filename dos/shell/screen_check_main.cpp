// screencheck: shows a known picture on the terminal and echoes every key,
// to check a terminal (and the terminal tests) against the screen model.
// Usage: screencheck [PID-FILE [PROGRAM ARGUMENT...]]
// The process id is written to PID-FILE first; P runs PROGRAM with the
// terminal handed over to it.

#include <cstdio>
#include <exception>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "dos/programs/host_process.h"
#include "dos/terminal/screen_check.h"
#include "dos/terminal/terminal.h"
#include "dos/terminal/terminal_console.h"

int main(int argc, char** argv) {
  using namespace dromlex;
  if (std::string problem = interactive_terminal_problem(); !problem.empty()) {
    std::fprintf(stderr, "screencheck needs a terminal: %s.\n", problem.c_str());
    return 1;
  }
  if (argc > 1) std::ofstream(argv[1]) << getpid() << "\n";
  HostCommand program;
  program.argv.assign(argv + std::min(argc, 2), argv + argc);
  program.stdin_fd = STDIN_FILENO;
  try {
    Screen screen;
    Terminal terminal(screen);
    TerminalConsole console(screen, &terminal, true);
    auto run_program = [&] {
      console.hand_terminal_to_program();
      run_host_command(program);
      console.take_terminal_back();
    };
    run_screen_check(screen, terminal, program.argv.empty() ? std::function<void()>{} : run_program);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "screencheck: %s\n", error.what());
    return 1;
  }
  return 0;
}
