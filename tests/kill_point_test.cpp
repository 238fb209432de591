// rafile on its own, killed at any of its disk changes (SIGKILL delivered
// by strace at the chosen system call): a kill must never leave an entry
// whose file is gone, and the first import, which creates the file base,
// leaves it whole or absent. The runs of dromlex are swept in
// kill_sweep_test.cpp.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "tests/kit/test_board.h"

namespace dromlex::testing {
namespace {

// The system calls by which a run changes the disk.
const char* const kChanges =
    "write,pwrite64,rename,renameat,renameat2,link,linkat,unlink,unlinkat,mkdir,mkdirat,rmdir,ftruncate";

std::string strace_path() {
  for (const char* path : {"/usr/bin/strace", "/bin/strace"}) {
    if (std::filesystem::exists(path)) return path;
  }
  return {};
}

// Runs `program` of build/bin with `args` in C:\\BBS under strace, killed at
// the `when`-th disk change (0: not killed), the system calls listed into
// `trace`.
TestBoard::Result run_killed_at(const TestBoard& board, const std::string& strace, int when,
                                const std::string& trace, const std::string& program,
                                const std::vector<std::string>& program_args) {
  // LeakSanitizer cannot run under a tracer; in a sanitizer build the leak
  // check is left to the runs that are not traced.
  std::vector<std::string> args = {"-o", trace, "-E", "ASAN_OPTIONS=detect_leaks=0:abort_on_error=1",
                                   "-e", std::string("trace=") + kChanges};
  if (when > 0) {
    args.push_back("-e");
    args.push_back(std::string("inject=") + kChanges + ":signal=SIGKILL:when=" + std::to_string(when));
  }
  args.push_back(std::string(DROMLEX_BIN_DIR) + "/" + program);
  args.insert(args.end(), program_args.begin(), program_args.end());
  return board.run_binary(strace, args, "C:\\BBS");
}

// Points spread over `changes` disk changes, about `count` of them, the
// first and the last among them.
std::vector<int> kill_points(int changes, int count) {
  std::vector<int> points;
  for (int when = 1; when < changes; when += std::max(1, changes / count)) points.push_back(when);
  points.push_back(changes);
  return points;
}

int count_lines(const std::string& path) {
  std::ifstream in(path);
  return static_cast<int>(std::count(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>(), '\n'));
}

// A board with C:\\BBS and GAME.ZIP with its import list in C:\\FILES\\GAMES.
void write_game(const TestBoard& board) {
  board.make_dirs("C:\\BBS");
  board.write_file("C:\\FILES\\GAMES\\GAME.ZIP", "game");
  board.write_lines("C:\\FILES\\GAMES\\WRK.BBS", {"GAME.ZIP Great game"});
}

// The same, GAME.ZIP imported into area 12 of the file base.
void import_game(const TestBoard& board) {
  write_game(board);
  ASSERT_EQ(board.run("rafile", {"import", "12", "C:\\FILES\\GAMES\\WRK.BBS"}, "C:\\BBS").exit_code, 0);
}

// rafile with `args` on a board that `fresh` makes, killed at points
// spread over its disk changes; `check` looks at each board after the kill.
void sweep_rafile(const std::string& strace, const std::function<void(TestBoard&)>& fresh,
                  const std::vector<std::string>& args, const std::function<void(TestBoard&)>& check) {
  int changes = 0;
  {
    TestBoard board;
    fresh(board);
    const std::string trace = board.root() + "/trace.txt";
    run_killed_at(board, strace, 0, trace, "rafile", args);  // its status: as above
    changes = count_lines(trace);
    ASSERT_GT(changes, 0);
  }
  for (int when : kill_points(changes, 60)) {
    SCOPED_TRACE("killed at change " + std::to_string(when));
    TestBoard board;
    fresh(board);
    run_killed_at(board, strace, when, board.root() + "/trace.txt", "rafile", args);
    check(board);
  }
}

// rafile kill killed at any of its disk changes: the file base never keeps
// an entry for a file that is gone, and the file whose entry went is gone
// after the next command.
TEST(RafileKillPoint, NoEntryOutlivesItsFile) {
  const std::string strace = strace_path();
  if (strace.empty()) GTEST_SKIP() << "strace is not installed";
  const std::vector<std::string> kill = {"kill", "GAME.ZIP", "12"};
  sweep_rafile(strace, import_game, kill, [&](TestBoard& board) {
    const std::string listed = board.run("rafile", {"list", "12"}, "C:\\BBS").out;
    if (listed.find("GAME.ZIP") != std::string::npos) {
      EXPECT_TRUE(board.exists("C:\\FILES\\GAMES\\GAME.ZIP")) << listed;
    }
    // Nor does a file outlive its entry past the next command that writes
    // the base (here a kill of it again, which finds no entry then).
    board.run("rafile", kill, "C:\\BBS");
    const bool entry = board.run("rafile", {"list", "12"}, "C:\\BBS").out.find("GAME.ZIP") != std::string::npos;
    EXPECT_EQ(board.exists("C:\\FILES\\GAMES\\GAME.ZIP"), entry);
  });
}

// The first import creates the file base: killed at any of its disk
// changes, it leaves no FILEBASE.DB or a whole one (never an empty one,
// which rafile refuses), and the next import works and leaves nothing but
// the base and SQLite's log beside it.
TEST(RafileKillPoint, ANewFileBaseIsWholeOrAbsent) {
  const std::string strace = strace_path();
  if (strace.empty()) GTEST_SKIP() << "strace is not installed";
  const std::vector<std::string> import = {"import", "12", "C:\\FILES\\GAMES\\WRK.BBS"};
  sweep_rafile(strace, write_game, import, [&](TestBoard& board) {
    if (board.exists("C:\\BBS\\FILEBASE.DB")) {
      EXPECT_GT(std::filesystem::file_size(board.host("C:\\BBS\\FILEBASE.DB")), 0u);
    }
    const TestBoard::Result again = board.run("rafile", import, "C:\\BBS");
    EXPECT_EQ(again.exit_code, 0) << again.err;
    EXPECT_EQ(board.run("rafile", {"list", "12"}, "C:\\BBS").out, "GAME.ZIP     Great game\r\n");
    for (const std::string& name : board.list("C:\\BBS")) {
      EXPECT_TRUE(name == "FILEBASE.DB" || name == "FILEBASE.DB-wal" || name == "FILEBASE.DB-shm") << name;
    }
  });
}

}  // namespace
}  // namespace dromlex::testing
