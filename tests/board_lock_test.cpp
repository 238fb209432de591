// One run at a time per board: runs of build/bin/dromlex started together
// take turns on their start directory, a run that finds the board busy says
// so and waits (up to its patience, DROMLEX_LOCK_WAIT here), and a killed
// holder never blocks the next run.

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "dos/fs/directory_lock.h"
#include "tests/kit/expected_log.h"
#include "tests/kit/test_board.h"

namespace dromlex::testing {
namespace {

using std::chrono::milliseconds;

const Lines kStart = start_lines();
const std::string kDeleteMode = mode_line("DELETE");
const std::string kNotScanned = not_scanned_line();

// The summary of a run that placed each TIC's file.
Lines summary_of_placed(int placed, long bytes) { return summary({placed, 0, 0, 0, placed, bytes}); }

std::string slurp(const std::string& path) {
  std::ifstream in(path);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Waits (at most five seconds) until the host file `path` holds `text`.
bool wait_for_text(const std::string& path, const std::string& text) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (slurp(path).find(text) == std::string::npos) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(milliseconds(5));
  }
  return true;
}

// A DELETE-mode board at log level 0 with three TICs for area A and an
// external utility (a host script) that notes its start and end in
// C:\MARKS.TXT, taking a moment in between, and that stays a long while
// when C:\HOLD exists.
class BoardLockRun : public ::testing::Test {
 protected:
  void SetUp() override {
    Settings settings = basic_settings();
    settings.log_level = "0";
    settings.file_mode = "DELETE";
    settings.ext1_enabled = "Y";
    settings.ext1_path = "C:\\UTIL";
    settings.ext1_name = "MARK";
    settings.ext1_args = "";
    settings.ext2_enabled = "N";
    board.make_dirs("C:\\LOGS");
    board.make_dirs("C:\\FILES\\A");
    board.write_config("C:\\BBS", settings, {{"A", "", "", "C:\\FILES\\A"}});
    board.write_file("C:\\UTIL\\MARK",
                     "#!/bin/sh\n"
                     "echo \"start $$\" >>../MARKS.TXT\n"
                     "if [ -e ../HOLD ]; then sleep 60; fi\n"
                     "sleep 0.2\n"
                     "echo \"end $$\" >>../MARKS.TXT\n");
    std::filesystem::permissions(board.host("C:\\UTIL\\MARK"), std::filesystem::perms::owner_all);
    for (const char* name : {"F1", "F2", "F3"}) {
      board.write_file(std::string("C:\\IN\\") + name, "1234");
      board.write_file(std::string("C:\\IN\\") + name + ".TIC",
                       std::string("File ") + name + "\r\nDesc d\r\nArea A\r\nCrc\r\n-\r\nFrom 1\r\n");
    }
  }
  TestBoard::Started start(int patience_seconds = 60) {
    return board.start("dromlex", {"C:\\LOGS\\RUN.LOG"}, "C:\\BBS",
                       {{"DROMLEX_LOCK_WAIT", std::to_string(patience_seconds)}});
  }
  Lines log() { return mask_times(board.read_lines("C:\\LOGS\\RUN.LOG")); }
  std::string board_dir() { return std::filesystem::canonical(board.host("C:\\BBS")).string(); }
  std::string waiting() {
    return "dromlex: another program is working on the board in " + board_dir() +
           "; waiting for it to end\n";
  }

  const Lines kThreeTics =
      join({kStart, {kDeleteMode, kNotScanned, kNotScanned, kNotScanned}, summary_of_placed(3, 12)});
  const Lines kNoTics = join({kStart, {kDeleteMode}, summary_of_placed(0, 0)});
  TestBoard board;
};

TEST_F(BoardLockRun, RunsStartedTogetherTakeTurns) {
  const TestBoard::Started first = start();
  const TestBoard::Started second = start();
  const TestBoard::Result a = board.finish(first);
  const TestBoard::Result b = board.finish(second);
  EXPECT_EQ(a.exit_code, 0) << a.err;
  EXPECT_EQ(b.exit_code, 0) << b.err;
  // Whichever came first placed the three files; the other found an empty
  // inbound. One block after the other, never mixed.
  EXPECT_EQ(log(), join({kThreeTics, kNoTics}));
  EXPECT_EQ(board.list("C:\\FILES\\A"), (Lines{"F1", "F2", "F3"}));
  EXPECT_EQ(board.list("C:\\IN"), Lines{});

  // The utilities ran one after the other: start, end, start, end, each end
  // of the same script as the start before it.
  std::istringstream marks(board.read_file("C:\\MARKS.TXT"));
  std::vector<std::pair<std::string, std::string>> events;
  for (std::string word, pid; marks >> word >> pid;) events.emplace_back(word, pid);
  ASSERT_EQ(events.size(), 4u) << board.read_file("C:\\MARKS.TXT");
  for (std::size_t i = 0; i < events.size(); i += 2) {
    EXPECT_EQ(events[i].first, "start");
    EXPECT_EQ(events[i + 1].first, "end");
    EXPECT_EQ(events[i].second, events[i + 1].second);
  }
}

TEST_F(BoardLockRun, WaitsWhileTheBoardIsHeldThenRuns) {
  DirectoryLock holder(board.host("C:\\BBS"));
  ASSERT_TRUE(holder.acquire(milliseconds(0), nullptr));
  const TestBoard::Started run = start();
  ASSERT_TRUE(wait_for_text(run.err_path, "waiting"));
  EXPECT_FALSE(board.exists("C:\\LOGS\\RUN.LOG")) << "nothing logged while waiting";
  holder.release();
  const TestBoard::Result result = board.finish(run);
  EXPECT_EQ(result.exit_code, 0) << result.err;
  EXPECT_EQ(result.err, waiting());
  EXPECT_EQ(log(), kThreeTics);
}

TEST_F(BoardLockRun, GivesUpWhenTheBoardStaysHeld) {
  DirectoryLock holder(board.host("C:\\BBS"));
  ASSERT_TRUE(holder.acquire(milliseconds(0), nullptr));
  const TestBoard::Result result = board.finish(start(1));
  EXPECT_EQ(result.exit_code, 1);
  EXPECT_EQ(result.err, waiting() + "dromlex: the board in " + board_dir() +
                            " is still in use after 1 second; giving up\n");
  EXPECT_FALSE(board.exists("C:\\LOGS\\RUN.LOG"));
  EXPECT_EQ(board.list("C:\\IN").size(), 6u) << "the inbound is untouched";
}

// Two boards whose DROMLEX.CFG name one inbound directory: a run of either
// takes the inbound directory's turn too, before its first log line.
TEST_F(BoardLockRun, BoardsSharingAnInboundTakeTurnsThere) {
  board.make_dirs("C:\\BBS2");
  std::filesystem::copy_file(board.host("C:\\BBS\\DROMLEX.CFG"), board.host("C:\\BBS2\\DROMLEX.CFG"));
  const std::map<std::string, std::string> patience = {{"DROMLEX_LOCK_WAIT", "60"}};
  {
    DirectoryLock holder(board.host("C:\\IN"));
    ASSERT_TRUE(holder.acquire(milliseconds(0), nullptr));
    const TestBoard::Started run = board.start("dromlex", {"C:\\LOGS\\RUN.LOG"}, "C:\\BBS2", patience);
    ASSERT_TRUE(wait_for_text(run.err_path, "waiting"));
    EXPECT_FALSE(board.exists("C:\\LOGS\\RUN.LOG")) << "nothing logged while waiting";
    holder.release();
    const TestBoard::Result result = board.finish(run);
    EXPECT_EQ(result.exit_code, 0) << result.err;
    EXPECT_EQ(result.err, "dromlex: another run is working on the inbound directory " +
                              std::filesystem::canonical(board.host("C:\\IN")).string() +
                              "; waiting for it to end\n");
    EXPECT_EQ(log(), kThreeTics);
  }
  for (const char* name : {"F1", "F2", "F3"}) {
    board.write_file(std::string("C:\\IN\\") + name, "1234");
    board.write_file(std::string("C:\\IN\\") + name + ".TIC",
                     std::string("File ") + name + "\r\nDesc d\r\nArea A\r\nCrc\r\n-\r\nFrom 1\r\n");
  }
  std::filesystem::remove(board.host("C:\\LOGS\\RUN.LOG"));
  std::filesystem::remove(board.host("C:\\MARKS.TXT"));
  const TestBoard::Started first = board.start("dromlex", {"C:\\LOGS\\RUN.LOG"}, "C:\\BBS", patience);
  const TestBoard::Started second = board.start("dromlex", {"C:\\LOGS\\RUN.LOG"}, "C:\\BBS2", patience);
  EXPECT_EQ(board.finish(first).exit_code, 0);
  EXPECT_EQ(board.finish(second).exit_code, 0);
  // One whole block after the other in the log both write, the utilities
  // one after the other.
  const Lines logged = log();
  EXPECT_TRUE(logged == join({kThreeTics, kNoTics})) << board.read_file("C:\\LOGS\\RUN.LOG");
  std::istringstream marks(board.read_file("C:\\MARKS.TXT"));
  std::vector<std::string> events;
  for (std::string word, pid; marks >> word >> pid;) events.push_back(word);
  EXPECT_EQ(events, (std::vector<std::string>{"start", "end", "start", "end"}));
}

// Help and the usage screen touch no board, so they never wait for one.
TEST_F(BoardLockRun, HelpAndOptionsNeedNoTurn) {
  DirectoryLock holder(board.host("C:\\BBS"));
  ASSERT_TRUE(holder.acquire(milliseconds(0), nullptr));
  for (const auto& [args, status] : {std::pair{Lines{"--help"}, 0}, std::pair{Lines{"-x"}, 2},
                                     std::pair{Lines{"C:\\LOGS\\RUN.LOG", "--now"}, 2}}) {
    const TestBoard::Result result = board.run("dromlex", args, "C:\\BBS", {{"DROMLEX_LOCK_WAIT", "30"}}, 10);
    EXPECT_EQ(result.exit_code, status) << args[0];
    EXPECT_EQ(result.err.find("waiting"), std::string::npos) << result.err;
  }
  EXPECT_FALSE(board.exists("C:\\LOGS\\RUN.LOG"));
}

// The killed run's utility lives on, but the lock went with the run.
TEST_F(BoardLockRun, KilledHolderDoesNotBlockTheNextRun) {
  board.write_file("C:\\HOLD", "");
  const TestBoard::Started killed = start();
  ASSERT_TRUE(wait_for_text(board.host("C:\\MARKS.TXT"), "start"));
  kill(killed.pid, SIGKILL);
  siginfo_t gone;
  waitid(P_PID, static_cast<id_t>(killed.pid), &gone, WEXITED | WNOWAIT);  // dead, not reaped
  std::filesystem::remove(board.host("C:\\HOLD"));
  const TestBoard::Result next = board.finish(start(2));
  kill(-killed.pid, SIGKILL);  // the utility left behind
  EXPECT_EQ(board.finish(killed).exit_code, 128 + SIGKILL);
  EXPECT_EQ(next.exit_code, 0) << next.err;
  EXPECT_EQ(next.err, "");
  EXPECT_EQ(log(), join({join({kStart, {kDeleteMode, kNotScanned, kNotScanned, kNotScanned}}), kNoTics}));
}

}  // namespace
}  // namespace dromlex::testing
