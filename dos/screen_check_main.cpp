// screencheck: shows a known picture on the terminal and echoes every key,
// to check a terminal (and the terminal tests) against the screen model.
// Usage: screencheck [PID-FILE]  (the process id is written there first).

#include <cstdio>
#include <exception>
#include <fstream>

#include <unistd.h>

#include "dos/screen_check.h"
#include "dos/terminal.h"

int main(int argc, char** argv) {
  using namespace dromlex;
  if (std::string problem = interactive_terminal_problem(); !problem.empty()) {
    std::fprintf(stderr, "screencheck needs a terminal: %s.\n", problem.c_str());
    return 1;
  }
  if (argc > 1) std::ofstream(argv[1]) << getpid() << "\n";
  try {
    Screen screen;
    Terminal terminal(screen);
    run_screen_check(screen, terminal);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "screencheck: %s\n", error.what());
    return 1;
  }
  return 0;
}
