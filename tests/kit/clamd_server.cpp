/*
 * Runs a private clamd as a child process and talks to it over a Unix socket. The constructor
 * writes the configuration, forks, and polls clamd_answers() until the daemon replies, ends or
 * runs out of time. pid_ carries the state: a positive value is a child still to be reaped, and -1
 * makes freeze() and stop() do nothing.
 */
#include "tests/kit/clamd_server.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace dromlex::testing {

bool clamd_answers(const std::string& path) {
  sockaddr_un target{};
  target.sun_family = AF_UNIX;
  // sun_path is a fixed array and the copy below includes the terminating null, so a path as long
  // as the array is already too long.
  if (path.size() >= sizeof target.sun_path) return false;
  std::memcpy(target.sun_path, path.c_str(), path.size() + 1);
  int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  // Without this limit a frozen clamd, which accepts but does not reply, would block the probe for
  // good.
  timeval limit{5, 0};
  setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
  char answer[16] = {};
  // The 6 bytes are "zPING" and its terminating null, which ends a command in clamd's z form. At
  // most 15 bytes are read into the zeroed buffer, so the answer stays null-terminated.
  bool pong = connect(fd, reinterpret_cast<const sockaddr*>(&target), sizeof target) == 0 &&
              send(fd, "zPING", 6, MSG_NOSIGNAL) == 6 && recv(fd, answer, sizeof answer - 1, MSG_WAITALL) > 0 &&
              std::string(answer) == "PONG";
  close(fd);
  return pong;
}

ClamdServer::ClamdServer(const std::string& dir, const std::string& database_dir, const std::string& extra_config)
    : config_file_(dir + "/clamd.conf"), socket_path_(dir + "/clamd.sock"), log_file_(dir + "/clamd.log") {
  std::filesystem::create_directories(dir);
  std::ofstream(config_file_) << "LocalSocket " << socket_path_ << "\n"
                              << "DatabaseDirectory " << database_dir << "\n"
                              << "LogFile " << log_file_ << "\n"
                              << "TemporaryDirectory " << dir << "\n"
                              << "Foreground yes\n"
                              << extra_config;
  const std::string output = dir + "/clamd.out";
  pid_ = fork();
  if (pid_ < 0) throw std::runtime_error("fork failed");
  if (pid_ == 0) {
    int in = open("/dev/null", O_RDONLY);
    int out = open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (in < 0 || out < 0) _exit(126);
    dup2(in, 0);
    dup2(out, 1);
    dup2(out, 2);
    const std::string config = "--config-file=" + config_file_;
    execl(kClamd, "clamd", config.c_str(), static_cast<char*>(nullptr));
    // Reached only when execl() fails. _exit() keeps the child from running the exit handlers and
    // flushing the streams it inherited from the test.
    _exit(127);
  }
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
  while (!clamd_answers(socket_path_)) {
    int status = 0;
    if (waitpid(pid_, &status, WNOHANG) == pid_) {
      // waitpid() has reaped the child, so its pid must not be signalled or waited for again.
      pid_ = -1;
      std::ifstream said(output);
      throw std::runtime_error("clamd ended at its start: " + std::string(std::istreambuf_iterator<char>(said), {}));
    }
    if (std::chrono::steady_clock::now() > deadline) {
      // The destructor does not run when a constructor throws, so the child has to be ended here.
      stop();
      throw std::runtime_error("clamd did not answer within a minute");
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

ClamdServer::~ClamdServer() { stop(); }

void ClamdServer::freeze() {
  if (pid_ < 0) return;
  kill(pid_, SIGSTOP);
  frozen_ = true;
}

void ClamdServer::stop() {
  if (pid_ < 0) return;
  kill(pid_, SIGTERM);
  // A stopped process does not act on SIGTERM until it is continued; without SIGCONT the waitpid()
  // below would not return.
  if (frozen_) kill(pid_, SIGCONT);
  frozen_ = false;
  int status = 0;
  waitpid(pid_, &status, 0);
  pid_ = -1;
  unlink(socket_path_.c_str());  // a clamd that was killed leaves it
}

std::string ClamdServer::log() const {
  std::ifstream in(log_file_);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace dromlex::testing
