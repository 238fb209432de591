#include "tests/kit/tmux_session.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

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
  ASSERT_TRUE(session.wait_for_text("[it's me]")) << session.row(1);
  EXPECT_EQ(session.row(1), "20 60");
  EXPECT_EQ(session.row(2), fs::canonical(cwd).string());
  EXPECT_EQ(session.exit_status(), std::nullopt);

  session.type("Enter");
  session.send_keys({"Enter", "two words", "BSpace", "Enter"});
  ASSERT_EQ(session.wait_for_exit(), 3) << session.row(6);
  EXPECT_EQ(session.row(6), "got Enter/two word");
  EXPECT_EQ(session.lines().size(), 20u);
}

TEST(TmuxSession, ASignalShowsAs128PlusItsNumberAndTheServerGoesWithTheSession) {
  DROMLEX_REQUIRE_TMUX();
  std::string socket;
  fs::path dir;
  {
    TmuxSession session;
    TmuxProgram program;
    program.argv = {"sh", "-c", "kill -TERM $$"};
    session.start(program);
    EXPECT_EQ(session.wait_for_exit(), 128 + 15);
    socket = session.socket();
    dir = session.path("");
  }
  std::string probe = "tmux -L " + socket + " has-session >/dev/null 2>&1";
  EXPECT_NE(std::system(probe.c_str()), 0) << "the tmux server outlived its session";
  EXPECT_FALSE(fs::exists(dir));
}

}  // namespace
}  // namespace dromlex::testing
