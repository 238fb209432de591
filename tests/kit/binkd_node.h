#pragma once
// Real binkd mailers on 127.0.0.1 for end-to-end tests: free ports, a
// node's configuration, a daemon that is stopped on every path out of the
// test, and a poll that waits until the daemon has run its exec hooks.

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "tests/kit/test_board.h"

namespace dromlex::testing {

inline constexpr const char* kBinkd = "/usr/sbin/binkd";

// A TCP port on 127.0.0.1 that nothing listens on now.
int free_port();

// True when something accepts connections on 127.0.0.1:`port`.
bool accepts_connections(int port);

// Polls `ready` every 50 ms for at most `seconds`.
template <typename Ready>
bool wait_until(Ready ready, int seconds) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  while (!ready()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return true;
}

// A binkd node's configuration: FidoNet address 2:5020/`node`, its own
// outbound, log and pid file below `dir`, and `lines` after them.
std::string binkd_config(const std::string& dir, int node, const std::vector<std::string>& lines);

// The whole text of a host file ("" when it does not exist).
std::string host_file_text(const std::string& path);

// A binkd daemon started on `board` (its process group), stopped with
// SIGTERM when it goes.
struct RunningDaemon {
  const TestBoard& board;
  TestBoard::Started started;
  ~RunningDaemon();
};

}  // namespace dromlex::testing
