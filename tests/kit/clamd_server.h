#pragma once
// A clamd of the test's own: its clamd.conf, socket and log in a directory
// of the test (never the system's socket), its database in another (or the
// same), started in the foreground and stopped when the object goes.

#include <string>

#include "tests/kit/required_tool.h"

// In a test that starts a ClamdServer: skipped where clamd is not
// installed, failed under CI.
#define DROMLEX_REQUIRE_CLAMD() DROMLEX_REQUIRE_TOOL(::dromlex::testing::kClamd, "clamav-daemon")

namespace dromlex::testing {

inline constexpr const char* kClamd = "/usr/sbin/clamd";

class ClamdServer {
 public:
  // Writes `dir`/clamd.conf (making `dir`) (LocalSocket `dir`/clamd.sock, DatabaseDirectory
  // `database_dir`, LogFile `dir`/clamd.log), starts /usr/sbin/clamd with it
  // and `extra_config` lines, starts /usr/sbin/clamd with it and waits until
  // it answers PING; throws when it does not within a minute.
  ClamdServer(const std::string& dir, const std::string& database_dir, const std::string& extra_config = "");
  ~ClamdServer();
  ClamdServer(const ClamdServer&) = delete;
  ClamdServer& operator=(const ClamdServer&) = delete;

  // Stops clamd (SIGTERM) and waits until it has ended; its socket is gone.
  void stop();
  // Freezes clamd (SIGSTOP): its socket still takes connections, nothing
  // answers them. stop() thaws it first.
  void freeze();

  int pid() const { return pid_; }
  const std::string& config_file() const { return config_file_; }
  const std::string& socket_path() const { return socket_path_; }
  // What clamd logged so far (each scan that found something among it).
  std::string log() const;

 private:
  std::string config_file_;
  std::string socket_path_;
  std::string log_file_;
  int pid_ = -1;
  bool frozen_ = false;
};

// True when clamd at the local socket `path` answers PING with PONG.
bool clamd_answers(const std::string& path);

}  // namespace dromlex::testing
