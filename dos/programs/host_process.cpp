#include "dos/programs/host_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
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

// Starts `argv` (argv[0] a path) in a process group of its own, with the
// streams and directory given and the signals we catch at their defaults.
// posix_spawn, not fork: the child shares our memory until it execs
// instead of copying the page tables of all of it (a signature database
// loaded in process makes that hundreds of megabytes, copied for every
// unpacker) and needs no such memory granted where the system does not
// overcommit. Returns 0 or the errno of what failed (the directory, the
// exec); a file that cannot be executed is never handed to /bin/sh.
int spawn_child(const HostCommand& command, char* const* argv, int in_fd, int out_fd, int err_fd,
                bool terminal_foreground, pid_t& pid) {
  posix_spawn_file_actions_t actions;
  posix_spawnattr_t attributes;
  posix_spawn_file_actions_init(&actions);
  posix_spawnattr_init(&attributes);
  if (in_fd != 0) posix_spawn_file_actions_adddup2(&actions, in_fd, 0);
  if (out_fd != 1) posix_spawn_file_actions_adddup2(&actions, out_fd, 1);
  if (err_fd != 2) posix_spawn_file_actions_adddup2(&actions, err_fd, 2);
  if (!command.cwd.empty()) posix_spawn_file_actions_addchdir_np(&actions, command.cwd.c_str());
  // The parent does it too; whichever runs first. The child has every
  // signal blocked until it execs, so SIGTTOU does not stop it.
  if (terminal_foreground) posix_spawn_file_actions_addtcsetpgrp_np(&actions, 0);
  sigset_t defaults;
  sigemptyset(&defaults);
  for (int signal_number : {SIGPIPE, SIGINT, SIGTERM, SIGHUP}) sigaddset(&defaults, signal_number);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  posix_spawnattr_setpgroup(&attributes, 0);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGDEF);
  int error = posix_spawn(&pid, argv[0], &actions, &attributes, argv, environ);
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  return error;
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

// Lowers our own limit on the size of files written to `limit` while it
// lives: posix_spawn cannot set one for the child alone, and the child
// takes ours as it starts. Nothing else of ours writes meanwhile. Zero:
// nothing is changed.
class FileSizeLimitForChild {
 public:
  explicit FileSizeLimitForChild(std::uint64_t limit) {
    if (limit == 0 || getrlimit(RLIMIT_FSIZE, &saved_) != 0) return;
    rlimit lowered = saved_;
    if (lowered.rlim_cur == RLIM_INFINITY || lowered.rlim_cur > limit) lowered.rlim_cur = static_cast<rlim_t>(limit);
    changed_ = setrlimit(RLIMIT_FSIZE, &lowered) == 0;
  }
  ~FileSizeLimitForChild() {
    if (changed_) setrlimit(RLIMIT_FSIZE, &saved_);
  }
  FileSizeLimitForChild(const FileSizeLimitForChild&) = delete;
  FileSizeLimitForChild& operator=(const FileSizeLimitForChild&) = delete;

 private:
  rlimit saved_{};
  bool changed_ = false;
};

int exit_code_of(int status) {
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return 255;
}

// How the wait for a child ends it early: at a deadline, or when the
// caller's question says so.
struct Watch {
  bool limited = false;
  Clock::time_point deadline;
  const std::function<bool()>* keep_running = nullptr;
};

// The interval at which a watched child is looked at.
constexpr int kWatchIntervalMs = 50;

// Kills the child's process group (and the child, should it have left it).
void kill_child(pid_t pid) {
  kill(-pid, SIGKILL);
  kill(pid, SIGKILL);
}

// Reads the capture pipe until the child closes it, then reaps the child;
// kills the child's process group once the time limit passes (timed_out)
// or keep_running says no (stopped). Returns the wait status.
int wait_for_child(pid_t pid, int capture_fd, std::string* capture, const Watch& watch, HostResult& result) {
  int status = 0;
  bool pipe_open = capture_fd >= 0;
  // Once the pipe is closed the child is normally gone within moments:
  // the pauses between reaping attempts start at 1 ms and grow to 50 ms, so
  // that a short program does not cost a whole pause.
  int reap_pause_ms = 1;
  Clock::time_point next_look = Clock::now() + std::chrono::milliseconds(kWatchIntervalMs);
  for (;;) {
    const bool killed = result.timed_out || result.stopped;
    const bool watched = !killed && (watch.limited || watch.keep_running);
    if (!pipe_open) {
      pid_t done = waitpid(pid, &status, watched ? WNOHANG : 0);
      if (done == pid || (done < 0 && errno != EINTR)) return status;
    }
    int wait_ms = -1;
    if (watched) {
      const Clock::time_point now = Clock::now();
      if (watch.limited && now >= watch.deadline) {
        kill_child(pid);
        result.timed_out = true;
        continue;
      }
      if (watch.keep_running && now >= next_look) {
        next_look = now + std::chrono::milliseconds(kWatchIntervalMs);
        if (!(*watch.keep_running)()) {
          kill_child(pid);
          result.stopped = true;
          continue;
        }
      }
      Clock::time_point until = watch.keep_running ? next_look : watch.deadline;
      if (watch.limited) until = std::min(until, watch.deadline);
      auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - now);
      wait_ms = static_cast<int>(std::clamp<long long>(left.count(), 1, kWatchIntervalMs));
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
  // A program that reads our terminal must be the terminal's foreground
  // process group while it runs (its own group would be stopped on reading
  // it); the terminal comes back to us afterwards.
  bool terminal_foreground = isatty(in_fd) && tcgetpgrp(in_fd) == getpgrp();
  pid_t pid = -1;
  int error = 0;
  {
    FileSizeLimitForChild limit(command.file_size_limit);
    error = spawn_child(command, argv.data(), in_fd, out_fd, err_fd, terminal_foreground, pid);
  }
  if (command.capture) close(capture_pipe[1]);
  if (null_fd >= 0) close(null_fd);
  if (error != 0) {
    result.errno_value = error;
    if (command.capture) close(capture_pipe[0]);
    return result;  // the directory or the exec failed: not started
  }
  setpgid(pid, pid);
  if (terminal_foreground) tcsetpgrp(in_fd, pid);

  Watch watch;
  watch.limited = command.time_limit.count() > 0;
  watch.deadline = Clock::now() + command.time_limit;
  if (command.keep_running) watch.keep_running = &command.keep_running;
  int status = wait_for_child(pid, command.capture ? capture_pipe[0] : -1, command.capture, watch, result);
  if (command.capture) close(capture_pipe[0]);
  if (terminal_foreground) take_terminal_foreground(in_fd);
  result.started = true;
  result.exit_code = exit_code_of(status);
  if (WIFSIGNALED(status)) result.signal = WTERMSIG(status);
  return result;
}

}  // namespace dromlex
