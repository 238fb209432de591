#include "dos/programs/host_process.h"

#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "tests/kit/temp_dir.h"

namespace dromlex {
namespace {

using namespace std::chrono_literals;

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

HostResult run_shell(const std::string& script, std::string& output, HostCommand command = {}) {
  command.argv = {"/bin/sh", "-c", script};
  command.capture = &output;
  if (command.time_limit.count() == 0) command.time_limit = 30s;
  return run_host_command(command);
}

TEST(HostProcess, ASignalIsToldApartFromAnExitStatus) {
  std::string output;
  HostResult killed = run_shell("kill -KILL $$", output);
  EXPECT_TRUE(killed.started);
  EXPECT_EQ(killed.signal, SIGKILL);
  EXPECT_EQ(killed.exit_code, 128 + SIGKILL);
  EXPECT_FALSE(killed.stopped || killed.timed_out);
  HostResult exited = run_shell("exit 137", output);
  EXPECT_EQ(exited.signal, 0);
  EXPECT_EQ(exited.exit_code, 137);
}

TEST(HostProcess, KeepRunningStopsTheProgramWhenItSaysNo) {
  std::string output;
  int asked = 0;
  HostCommand command;
  command.keep_running = [&asked] { return ++asked < 3; };
  HostResult result = run_shell("echo started; exec sleep 30", output, command);
  EXPECT_TRUE(result.stopped);
  EXPECT_FALSE(result.timed_out);
  EXPECT_EQ(result.signal, SIGKILL);
  EXPECT_EQ(asked, 3);
  EXPECT_EQ(output, "started\n");
}

// The limit is the program's (and its children's), never the caller's.
TEST(HostProcess, NoFileGrowsPastTheFileSizeLimit) {
  TempDir tmp;
  std::string output;
  HostCommand command;
  command.cwd = tmp.path();
  command.file_size_limit = 4096;
  HostResult result = run_shell("head -c 10000 /dev/zero >BIG; echo \"status $?\"", output, command);
  EXPECT_EQ(result.exit_code, 0);
  EXPECT_NE(output.find("status " + std::to_string(128 + SIGXFSZ)), std::string::npos) << output;
  EXPECT_EQ(tmp.read("BIG").size(), 4096u);
  rlimit ours{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &ours), 0);
  EXPECT_EQ(ours.rlim_cur, RLIM_INFINITY);
}

}  // namespace
}  // namespace dromlex
