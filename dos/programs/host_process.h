#pragma once
// Starting a host program: fork and exec with an argument vector, never
// through a host shell, in a given working directory, with chosen standard
// streams and an optional time limit.

#include <chrono>
#include <cstdint>
#include <functional>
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
  // Zero: no limit. Otherwise no file the program (or a child of it) writes
  // may grow past this many bytes (RLIMIT_FSIZE): a write beyond ends it
  // with SIGXFSZ, unless it ignores that signal and sees EFBIG.
  std::uint64_t file_size_limit = 0;
  // When set, asked every 50 ms or so while the program runs: false stops
  // it, its process group killed with SIGKILL.
  std::function<bool()> keep_running{};
};

struct HostResult {
  bool started = false;    // false: fork or exec failed (errno_value says why)
  int errno_value = 0;
  int exit_code = 0;       // exit status; 128 + signal when killed by a signal
  int signal = 0;          // the signal that ended the program; 0 when it exited
  bool timed_out = false;  // killed by the time limit
  bool stopped = false;    // killed because keep_running said so
};

// Runs the program to its end and reports how it ended.
HostResult run_host_command(const HostCommand& command);

}  // namespace dromlex
