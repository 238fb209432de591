/*
 * Runs short sh scripts inside a TmuxSession and compares the screen rows, the exit status and
 * what remains after the session's destruction with what the scripts must produce. The second test
 * takes the server's pid and the scratch path while the session lives, then polls for their
 * absence once its scope has closed.
 */
#include "tests/kit/tmux_session.h"

#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <thread>

namespace dromlex::testing {
namespace {

namespace fs = std::filesystem;

TEST(TmuxSession, RunsTheProgramWhereAndHowAskedAndReportsItsExit) {
  DROMLEX_REQUIRE_TMUX();
  fs::path cwd = fs::temp_directory_path();
  TmuxSession session;
  TmuxProgram program;
  program.argv = {"sh", "-c",
                  "stty size; pwd; echo \"[$GREETING]\"; read a; read b; echo \"got $a/$b\"; exit 3"};
  program.cols = 60;
  program.rows = 20;
  program.env = {{"GREETING", "it's me"}};
  program.cwd = cwd;
  session.start(program);
  // This is the last line printed before the first read, so rows 1 and 2 are complete and sh is
  // still blocked, without an exit status.
  ASSERT_TRUE(session.wait_for_text("[it's me]")) << session.row(1);
  EXPECT_EQ(session.row(1), "20 60");
  EXPECT_EQ(session.row(2), fs::canonical(cwd).string());
  EXPECT_EQ(session.exit_status(), std::nullopt);

  session.type("Enter");
  // The typed "Enter" was literal text; here it is the key that ends the first read. BSpace then
  // cuts "two words" to "two word". The two echoed inputs fill rows 4 and 5, so the answer lands
  // on row 6.
  session.send_keys({"Enter", "two words", "BSpace", "Enter"});
  ASSERT_EQ(session.wait_for_exit(), 3) << session.row(6);
  EXPECT_EQ(session.row(6), "got Enter/two word");
  EXPECT_EQ(session.lines().size(), 20u);
}

// The tmux server's process id, asked through `socket`; 0 when none answers.
pid_t server_pid(const std::string& socket) {
  std::string command = "tmux -S '" + socket + "' display-message -p '#{pid}' 2>/dev/null";
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return 0;
  char buffer[32] = {};
  bool read = fgets(buffer, sizeof buffer, pipe) != nullptr;
  pclose(pipe);
  return read ? static_cast<pid_t>(std::atoi(buffer)) : 0;
}

bool process_gone(pid_t pid) {
  for (int i = 0; i < 200; ++i) {
    // Signal 0 delivers nothing and only probes the pid; 200 tries 10 ms apart allow about two
    // seconds.
    if (kill(pid, 0) != 0) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

TEST(TmuxSession, ASignalShowsAs128PlusItsNumberAndNothingOutlivesTheSession) {
  DROMLEX_REQUIRE_TMUX();
  pid_t server = 0;
  fs::path dir;
  {
    TmuxSession session;
    TmuxProgram program;
    program.argv = {"sh", "-c", "kill -TERM $$"};
    session.start(program);
    EXPECT_EQ(session.wait_for_exit(), 128 + 15);
    server = server_pid(session.socket());
    dir = session.path("");
  }
  // Pid 0 would make kill probe the test's own process group, which exists.
  ASSERT_GT(server, 0);
  EXPECT_TRUE(process_gone(server)) << "the tmux server outlived its session";
  EXPECT_FALSE(fs::exists(dir)) << "the scratch directory and socket were left behind";
}

}  // namespace
}  // namespace dromlex::testing
