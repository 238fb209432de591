#pragma once
// Running the Linux tool behind an adapter: an argument vector (never a host
// shell), a working directory, /dev/null as input, everything it prints
// collected, and a time limit after which it is killed.

#include <chrono>
#include <cstdint>
#include <functional>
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
  std::uint64_t file_size_limit = 0;        // see HostCommand; zero: none
  std::function<bool()> keep_running{};     // see HostCommand; empty: never asked
};

// How the tool ended, beyond its errorlevel.
struct AdapterToolEnd {
  AdapterResult result;
  int signal = 0;          // the signal that ended it, the adapter's own kills included
  bool timed_out = false;  // killed at its time limit
  bool stopped = false;    // killed because keep_running said so
};

// The exit code of a tool that could not be started.
inline constexpr int kToolNotStarted = 127;

// Runs the tool and appends what it printed to `output`. A tool that is
// missing or cannot be started gives started=false and kToolNotStarted; one
// killed at its time limit gives a non-zero exit code; one killed by a
// signal gives 128 + the signal. Each of these, and a tool that fails
// without printing a word, adds a line saying what happened; a tool stopped
// by keep_running gets the caller's own line.
AdapterToolEnd run_adapter_tool(const AdapterTool& tool, std::string& output);

}  // namespace dromlex
