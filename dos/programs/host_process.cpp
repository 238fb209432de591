#include "dos/programs/host_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <algorithm>
#include <cstring>

namespace dromlex {
namespace {

using Clock = std::chrono::steady_clock;

// Child side: set up the streams and the directory, then exec. Only
// async-signal-safe calls between fork and exec.
[[noreturn]] void exec_child(const HostCommand& command, char* const* argv, int in_fd, int out_fd,
                             int err_fd, int report_fd, bool terminal_foreground) {
  setpgid(0, 0);
  if (terminal_foreground) {  // the parent does it too; whichever runs first
    signal(SIGTTOU, SIG_IGN);
    tcsetpgrp(in_fd, getpid());
    signal(SIGTTOU, SIG_DFL);
  }
  if (in_fd != 0) dup2(in_fd, 0);
  if (out_fd != 1) dup2(out_fd, 1);
  if (err_fd != 2) dup2(err_fd, 2);
  if (!command.cwd.empty() && chdir(command.cwd.c_str()) != 0) {
    int e = errno;
    (void)!write(report_fd, &e, sizeof e);
    _exit(127);
  }
  signal(SIGPIPE, SIG_DFL);
  signal(SIGINT, SIG_DFL);
  signal(SIGTERM, SIG_DFL);
  signal(SIGHUP, SIG_DFL);
  // execv, not execvp: execvp hands a file it cannot execute to /bin/sh.
  execv(argv[0], argv);
  int e = errno;
  (void)!write(report_fd, &e, sizeof e);
  _exit(127);
}

// Makes our process group the terminal's foreground again; from the
// background that would stop us with SIGTTOU, which is ignored meanwhile.
void take_terminal_foreground(int terminal_fd) {
  struct sigaction ignore {}, previous {};
  ignore.sa_handler = SIG_IGN;
  sigaction(SIGTTOU, &ignore, &previous);
  tcsetpgrp(terminal_fd, getpgrp());
  sigaction(SIGTTOU, &previous, nullptr);
}

int exit_code_of(int status) {
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return 255;
}

// Reads the capture pipe until the child closes it, then reaps the child;
// kills the child's process group once the time limit passes. Returns the
// wait status.
int wait_for_child(pid_t pid, int capture_fd, std::string* capture, Clock::time_point deadline,
                   bool limited, bool& timed_out) {
  int status = 0;
  bool pipe_open = capture_fd >= 0;
  // Once the pipe is closed the child is normally gone within moments:
  // the pauses between reaping attempts start at 1 ms and grow to 50 ms, so
  // that a short program does not cost a whole pause.
  int reap_pause_ms = 1;
  for (;;) {
    if (!pipe_open) {
      pid_t done = waitpid(pid, &status, limited && !timed_out ? WNOHANG : 0);
      if (done == pid || (done < 0 && errno != EINTR)) return status;
    }
    int wait_ms = -1;
    if (limited && !timed_out) {
      auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
      if (left.count() <= 0) {
        kill(-pid, SIGKILL);
        kill(pid, SIGKILL);
        timed_out = true;
        continue;
      }
      wait_ms = static_cast<int>(std::min<long long>(left.count(), 50));
    }
    if (!pipe_open) {
      poll(nullptr, 0, wait_ms < 0 ? reap_pause_ms : std::min(wait_ms, reap_pause_ms));
      reap_pause_ms = std::min(reap_pause_ms * 2, 50);
      continue;
    }
    pollfd p{capture_fd, POLLIN, 0};
    if (poll(&p, 1, wait_ms) <= 0) continue;
    char buf[65536];
    ssize_t n = read(capture_fd, buf, sizeof buf);
    if (n > 0) {
      capture->append(buf, static_cast<size_t>(n));
    } else if (n == 0 || (errno != EINTR && errno != EAGAIN)) {
      pipe_open = false;
    }
  }
}

bool is_executable(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(path.c_str(), X_OK) == 0;
}

// `name` itself when it holds a "/", else the first executable of that name
// on PATH; empty when there is none.
std::string program_path(const std::string& name) {
  if (name.find('/') != std::string::npos) return name;
  const char* path = std::getenv("PATH");
  std::string dirs = path ? path : "/usr/local/bin:/usr/bin:/bin";
  size_t start = 0;
  while (start <= dirs.size()) {
    size_t end = dirs.find(':', start);
    if (end == std::string::npos) end = dirs.size();
    std::string dir = end > start ? dirs.substr(start, end - start) : std::string(".");
    if (is_executable(dir + "/" + name)) return dir + "/" + name;
    start = end + 1;
  }
  return "";
}

}  // namespace

HostResult run_host_command(const HostCommand& command) {
  HostResult result;
  if (command.argv.empty()) {
    result.errno_value = ENOENT;
    return result;
  }
  std::string program = program_path(command.argv[0]);
  if (program.empty()) {
    result.errno_value = ENOENT;
    return result;
  }
  std::vector<char*> argv;
  argv.push_back(program.data());
  for (std::size_t i = 1; i < command.argv.size(); ++i) {
    argv.push_back(const_cast<char*>(command.argv[i].c_str()));
  }
  argv.push_back(nullptr);

  int null_fd = -1;
  auto dev_null = [&]() {
    if (null_fd < 0) null_fd = open("/dev/null", O_RDWR | O_CLOEXEC);
    return null_fd;
  };
  int in_fd = command.stdin_fd >= 0 ? command.stdin_fd : dev_null();
  int out_fd = command.stdout_fd >= 0 ? command.stdout_fd : 1;
  int err_fd = command.stderr_fd >= 0 ? command.stderr_fd : 2;
  int capture_pipe[2] = {-1, -1};
  if (command.capture) {
    if (pipe2(capture_pipe, O_CLOEXEC) != 0) {
      result.errno_value = errno;
      if (null_fd >= 0) close(null_fd);
      return result;
    }
    out_fd = err_fd = capture_pipe[1];
  }
  int report[2];
  if (pipe2(report, O_CLOEXEC) != 0) {
    result.errno_value = errno;
    if (null_fd >= 0) close(null_fd);
    if (command.capture) {
      close(capture_pipe[0]);
      close(capture_pipe[1]);
    }
    return result;
  }

  // A program that reads our terminal must be the terminal's foreground
  // process group while it runs (its own group would be stopped on reading
  // it); the terminal comes back to us afterwards.
  bool terminal_foreground = isatty(in_fd) && tcgetpgrp(in_fd) == getpgrp();
  pid_t pid = fork();
  if (pid == 0) {
    exec_child(command, argv.data(), in_fd, out_fd, err_fd, report[1], terminal_foreground);
  }
  close(report[1]);
  if (command.capture) close(capture_pipe[1]);
  if (null_fd >= 0) close(null_fd);
  if (pid < 0) {
    result.errno_value = errno;
    close(report[0]);
    if (command.capture) close(capture_pipe[0]);
    return result;
  }
  setpgid(pid, pid);
  if (terminal_foreground) tcsetpgrp(in_fd, pid);

  int child_errno = 0;
  ssize_t got;
  do {
    got = read(report[0], &child_errno, sizeof child_errno);
  } while (got < 0 && errno == EINTR);
  close(report[0]);

  bool limited = command.time_limit.count() > 0;
  auto deadline = Clock::now() + command.time_limit;
  int status = wait_for_child(pid, command.capture ? capture_pipe[0] : -1, command.capture, deadline,
                              limited, result.timed_out);
  if (command.capture) close(capture_pipe[0]);
  if (terminal_foreground) take_terminal_foreground(in_fd);
  if (got == static_cast<ssize_t>(sizeof child_errno)) {
    result.errno_value = child_errno;
    return result;  // exec (or chdir) failed: not started
  }
  result.started = true;
  result.exit_code = exit_code_of(status);
  return result;
}

}  // namespace dromlex
