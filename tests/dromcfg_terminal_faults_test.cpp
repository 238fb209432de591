// dromcfg on a real terminal where a sysop's session goes wrong: a signal
// or a dropped connection while the settings form is open, a DOS shell
// that does not start, a board directory it may not write, an 80x24
// terminal.
#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "tests/kit/test_board.h"
#include "tests/kit/tmux_session.h"

namespace dromlex::testing {
namespace {

namespace fs = std::filesystem;

const std::vector<std::string> kSettings = {"1",      "COPY",   "NONE", "N", "Y", "N", "N",
                                            "C:\\ARC", "C:\\IN", "N",    "---"};

std::vector<std::string> config_with(const std::vector<std::string>& areas) {
  std::vector<std::string> lines = kSettings;
  lines.insert(lines.end(), areas.begin(), areas.end());
  return lines;
}

const std::vector<std::string> kOldList = {"OLD1", "1", "C:\\OLD1", "OLD2", "2", "C:\\OLD2"};

struct Start {
  std::map<std::string, std::string> env;
  int rows = 25;
  // A program that the shell becomes and that then runs dromcfg (setpriv).
  std::string before;
};

// dromcfg in C:\BBS of `board`, on `session`; the shell that becomes it
// writes its process id to the session's file "pid" first.
void start_dromcfg(TmuxSession& session, const TestBoard& board, const Start& how = {}) {
  TmuxProgram program;
  const std::string pid_file = session.path("pid").string();
  // No core file of a Ctrl-\ in the board's directory.
  program.argv = {"sh", "-c", "ulimit -c 0; echo $$ >'" + pid_file + "'; exec " + how.before + " \"$@\"", "sh",
                  std::string(DROMLEX_BIN_DIR) + "/dromcfg"};
  program.rows = how.rows;
  program.env = {{"TERM", "xterm"}, {"DOS_DRIVES", board.dos_drives()}};
  program.env.insert(how.env.begin(), how.env.end());
  program.cwd = board.host("C:\\BBS");
  session.start(program);
}

int dromcfg_pid(const TmuxSession& session) {
  std::string text;
  session.wait_until([&] { return !(text = session.read_file("pid")).empty(); });
  return text.empty() ? -1 : std::stoi(text);
}

bool gone(int pid) { return kill(pid, 0) != 0 && errno == ESRCH; }

// A signal or a hang-up while the settings form has its work files: they
// go as with F4, and the next run's new area joins the old list once.
TEST(DromcfgTerminalFaults, ASignalEndsTheFormAsF4AndTheNextRunAddsTheListOnce) {
  DROMLEX_REQUIRE_TMUX();
  struct Case {
    const char* what;
    std::function<void(TmuxSession&, int)> end;
  };
  const std::vector<Case> cases = {
      {"Ctrl-C", [](TmuxSession& s, int) { s.send_keys({"C-c"}); }},
      {"Ctrl-\\", [](TmuxSession& s, int) { s.send_keys({"C-\\"}); }},
      {"a dropped connection", [](TmuxSession& s, int) { s.hang_up(); }},
      {"SIGTERM", [](TmuxSession&, int pid) { kill(pid, SIGTERM); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TestBoard board;
    board.write_lines("C:\\BBS\\DROMLEX.CFG", config_with(kOldList));
    {
      TmuxSession session;
      start_dromcfg(session, board);
      const int pid = dromcfg_pid(session);
      ASSERT_TRUE(session.wait_for_text("Quit  (F4)"));
      session.send_keys({"F1"});
      ASSERT_TRUE(session.wait_for_text("Help on Help (F3)"));
      ASSERT_TRUE(board.exists("C:\\BBS\\AREACFG.CFG"));
      c.end(session, pid);
      ASSERT_TRUE(session.wait_until([&] { return gone(pid); }));
    }
    EXPECT_EQ(board.list("C:\\BBS"), std::vector<std::string>{"DROMLEX.CFG"});

    TmuxSession again;
    start_dromcfg(again, board);
    ASSERT_TRUE(again.wait_for_text("Quit  (F4)"));
    again.send_keys({"F2"});
    ASSERT_TRUE(again.wait_for_text("(F10)"));
    again.send_keys({"F9"});
    ASSERT_TRUE(again.wait_for_text("Area Tag Name:"));
    for (const char* value : {"new", "3", "c:\\new"}) {
      again.send_keys({"Enter"});
      again.type(value);
      again.send_keys({"Enter", "Down"});
    }
    ASSERT_TRUE(again.wait_for_text("Are these entries correct (Y/N)?"));
    again.type("y");
    again.send_keys({"F1"});
    ASSERT_TRUE(again.wait_for_text("Quit  (F4)"));
    again.send_keys({"F4"});
    ASSERT_EQ(again.wait_for_exit(), 0);
    EXPECT_EQ(board.read_lines("C:\\BBS\\DROMLEX.CFG"),
              config_with({"OLD1", "1", "C:\\OLD1", "OLD2", "2", "C:\\OLD2", "NEW", "3", "C:\\NEW"}));
  }
}

TEST(DromcfgTerminalFaults, ADosShellThatCannotStartIsReportedUntilAKey) {
  DROMLEX_REQUIRE_TMUX();
  TestBoard board;
  board.write_lines("C:\\BBS\\DROMLEX.CFG", kSettings);
  TmuxSession session;
  Start how;
  how.env = {{"COMSPEC", "/no/such/shell"}};
  start_dromcfg(session, board, how);
  ASSERT_TRUE(session.wait_for_text("Quit  (F4)"));
  session.send_keys({"F3"});
  ASSERT_TRUE(session.wait_for_text("Press any key to return to DROMCFG."));
  EXPECT_EQ(session.row(1), "Type `EXIT' to return to DROMCFG.");
  EXPECT_EQ(session.row(2), "Bad command or file name");
  session.type("x");
  ASSERT_TRUE(session.wait_for_text("Quit  (F4)"));
  session.send_keys({"F4"});
  EXPECT_EQ(session.wait_for_exit(), 0);
}

// A board directory that dromcfg may not write (as a user other than the
// board's): F1 says why and goes back to the menu, where the DOS shell
// still shows the settings.
TEST(DromcfgTerminalFaults, AReadOnlyBoardDirectorySaysWhyAndStaysInTheMenu) {
  DROMLEX_REQUIRE_TMUX();
  TestBoard board;
  board.write_lines("C:\\BBS\\DROMLEX.CFG", config_with(kOldList));
  Start how;
  if (geteuid() == 0) {
    // root writes everywhere: dromcfg runs as nobody, who may look.
    if (!fs::exists("/usr/bin/setpriv")) GTEST_SKIP() << "setpriv is not installed";
    how.before = "setpriv --reuid=65534 --regid=65534 --clear-groups";
    for (fs::path dir = board.host("C:\\BBS"); dir != fs::path(board.root()).parent_path(); dir = dir.parent_path()) {
      fs::permissions(dir, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                               fs::perms::others_read | fs::perms::others_exec);
    }
  }
  const fs::path bbs = board.host("C:\\BBS");
  fs::permissions(bbs, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                  fs::perm_options::remove);
  struct Writable {  // so that the board can be removed
    fs::path dir;
    ~Writable() { fs::permissions(dir, fs::perms::owner_write, fs::perm_options::add); }
  } writable{bbs};
  TmuxSession session;
  start_dromcfg(session, board, how);
  ASSERT_TRUE(session.wait_for_text("Quit  (F4)"));
  session.send_keys({"F1"});
  ASSERT_TRUE(session.wait_for_text("The settings cannot be opened: TICTEST.CFG: Access denied"));
  EXPECT_TRUE(session.wait_for_text("Press any key to return to the main menu."));
  session.type("x");
  ASSERT_TRUE(session.wait_for_text("Quit  (F4)"));
  session.send_keys({"F3"});
  ASSERT_TRUE(session.wait_for_text("C:\\BBS>"));
  session.type("type dromlex.cfg");
  session.send_keys({"Enter"});
  ASSERT_TRUE(session.wait_for_text("C:\\OLD2"));
  session.type("exit");
  session.send_keys({"Enter"});
  ASSERT_TRUE(session.wait_for_text("Quit  (F4)"));
  session.send_keys({"F4"});
  EXPECT_EQ(session.wait_for_exit(), 0);
  EXPECT_EQ(board.list("C:\\BBS"), std::vector<std::string>{"DROMLEX.CFG"});
  EXPECT_EQ(board.read_lines("C:\\BBS\\DROMLEX.CFG"), config_with(kOldList));
}

// Every screen fits 80x24: the form's legend is on row 23, and the remove
// dialogue's list scrolls up so that its question stays on the last row.
TEST(DromcfgTerminalFaults, An80x24TerminalShowsEveryScreen) {
  DROMLEX_REQUIRE_TMUX();
  TestBoard board;
  std::vector<std::string> areas;
  for (int n = 1; n <= 5; ++n) {
    areas.insert(areas.end(), {"AREA" + std::to_string(n), std::to_string(n), "C:\\FILES" + std::to_string(n)});
  }
  board.write_lines("C:\\BBS\\DROMLEX.CFG", config_with(areas));
  TmuxSession session;
  Start how;
  how.rows = 24;
  start_dromcfg(session, board, how);
  ASSERT_TRUE(session.wait_for_text("Quit  (F4)"));
  session.send_keys({"F2"});
  ASSERT_TRUE(session.wait_for_text("(F10)"));
  session.send_keys({"F10"});
  // Each entry takes six rows: the fourth question is on row 24, the fifth
  // has scrolled the list up to come there too.
  for (int n = 1; n <= 5; ++n) {
    const int row = n < 4 ? 6 * n : 24;
    ASSERT_TRUE(session.wait_until([&] {
      return session.row(row - 2) == "C:\\FILES" + std::to_string(n) &&
             session.row(row).starts_with("Delete this Entry (Y/N)?");
    })) << "entry " << n;
    session.type("n");
  }
  ASSERT_TRUE(session.wait_for_text("Quit  (F4)"));
  EXPECT_TRUE(session.row(1).find("Dromlex Configuration File") != std::string::npos);
  session.send_keys({"F1"});
  ASSERT_TRUE(session.wait_for_row(23, "Help (F1)/Cursor Up or Down/Enter to Edit/Save and Quit (F2)"));
  EXPECT_TRUE(session.row(1).starts_with("Options:  Logging Level:"));
  session.send_keys({"F4"});
  EXPECT_EQ(session.wait_for_exit(), 0);
  for (const std::string& line : session.lines()) EXPECT_EQ(line.find("smaller than"), std::string::npos) << line;
  EXPECT_EQ(board.read_lines("C:\\BBS\\DROMLEX.CFG"), config_with(areas));
}

}  // namespace
}  // namespace dromlex::testing
