#pragma once
// Starting a host program: fork and exec with an argument vector, never
// through a host shell, in a given working directory, with chosen standard
// streams and an optional time limit.

#include <chrono>
#include <string>
#include <vector>

namespace dromlex {

struct HostCommand {
  std::vector<std::string> argv;  // argv[0] is the program; searched on PATH when it has no "/"
  std::string cwd;                // working directory; empty keeps the caller's
  int stdin_fd = -1;              // -1: /dev/null
  int stdout_fd = -1;             // -1: the caller's standard output
  int stderr_fd = -1;             // -1: the caller's standard error
  // When set, standard output and standard error both go into this text
  // (stdout_fd and stderr_fd are then ignored).
  std::string* capture = nullptr;
  // Zero: no limit. Otherwise the program (and its process group) is killed
  // with SIGKILL once the limit has passed.
  std::chrono::milliseconds time_limit{0};
};

struct HostResult {
  bool started = false;    // false: fork or exec failed (errno_value says why)
  int errno_value = 0;
  int exit_code = 0;       // exit status; 128 + signal when killed by a signal
  bool timed_out = false;  // killed by the time limit
};

// Runs the program to its end and reports how it ended.
HostResult run_host_command(const HostCommand& command);

}  // namespace dromlex
