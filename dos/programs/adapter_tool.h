#pragma once
// Running the Linux tool behind an adapter: an argument vector (never a host
// shell), a working directory, /dev/null as input, everything it prints
// collected, and a time limit after which it is killed.

#include <chrono>
#include <string>
#include <vector>

#include "dos/programs/adapters.h"

namespace dromlex {

struct AdapterTool {
  std::string program_name;  // the DOS program the adapter stands in for ("PKUNZIP")
  std::string package;       // the Debian package that brings the tool ("unzip")
  std::vector<std::string> argv;  // argv[0] is the tool, found on PATH
  std::string cwd;
  std::chrono::milliseconds time_limit{0};  // must be positive
};

// The exit code of a tool that could not be started.
inline constexpr int kToolNotStarted = 127;

// Runs the tool and appends what it printed to `output`. A tool that is
// missing or cannot be started gives started=false and kToolNotStarted; one
// killed at its time limit gives a non-zero exit code. Either case, and a
// tool that fails without printing a word, adds a line saying what happened.
AdapterResult run_adapter_tool(const AdapterTool& tool, std::string& output);

}  // namespace dromlex
