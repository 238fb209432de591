#include "dos/programs/host_process.h"

#include <signal.h>

#include <gtest/gtest.h>

#include "tests/kit/temp_dir.h"

namespace dromlex {
namespace {

using namespace std::chrono_literals;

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

TEST(HostProcess, AWritePastTheFileSizeLimitFailsWithoutKillingTheProgram) {
  TempDir tmp;
  std::string output;
  HostCommand command;
  command.cwd = tmp.path();
  command.file_size_limit = 4096;
  HostResult result = run_shell("head -c 10000 /dev/zero >BIG; echo \"status $?\"", output, command);
  EXPECT_EQ(result.signal, 0);
  EXPECT_EQ(result.exit_code, 0);
  EXPECT_NE(output.find("status 1"), std::string::npos) << output;
  EXPECT_EQ(tmp.read("BIG").size(), 4096u);
}

}  // namespace
}  // namespace dromlex
