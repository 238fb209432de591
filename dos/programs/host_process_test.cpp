#include "dos/programs/host_process.h"

#include <signal.h>

#include <unistd.h>

#include <chrono>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "tests/kit/temp_dir.h"

namespace dromlex {
namespace {

// Whether the process `pid` still runs: a zombie, killed and waiting for
// its reaper, runs no more.
bool running(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  if (!std::getline(stat, line)) return false;
  std::size_t paren = line.rfind(')');
  return paren != std::string::npos && paren + 2 < line.size() && line[paren + 2] != 'Z';
}

// A program past its time limit is killed with everything it started, and
// says so; one that ends in time is not touched.
TEST(HostProcess, TheTimeLimitEndsTheWholeProcessGroup) {
  TempDir dir;
  const std::string pid_file = dir.file("grandchild.pid");
  HostCommand hung;
  hung.argv = {"/bin/sh", "-c", "sleep 60 & echo $! >" + pid_file + "; wait"};
  hung.time_limit = std::chrono::milliseconds(300);
  HostResult result = run_host_command(hung);
  EXPECT_TRUE(result.started);
  EXPECT_TRUE(result.timed_out);
  EXPECT_EQ(result.exit_code, 128 + SIGKILL);
  const pid_t grandchild = std::stoi(dir.read("grandchild.pid"));
  // Killed with its group (the signal may take a moment to land).
  bool gone = false;
  for (int tries = 0; tries < 200 && !gone; ++tries) {
    gone = !running(grandchild);
    if (!gone) usleep(10'000);
  }
  EXPECT_TRUE(gone) << "the program's own child outlived the limit";

  HostCommand quick;
  quick.argv = {"/bin/sh", "-c", "exit 3"};
  quick.time_limit = std::chrono::milliseconds(10'000);
  result = run_host_command(quick);
  EXPECT_FALSE(result.timed_out);
  EXPECT_EQ(result.exit_code, 3);
}

}  // namespace
}  // namespace dromlex
