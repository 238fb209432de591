// Kill points that the DELETE-mode sweep (kill_sweep_test.cpp) does not
// cover: a COPY-mode run, whose TICs wait as .DIC and are recorded in
// DICFILE.DAT, killed at points spread over its disk changes and then run
// again normally (every announced file is then in the inbound directory
// with its TIC, or in its area and in the file base, once, and no TIC is
// left .DIC); and rafile kill on its own, which must never leave an entry
// whose file is gone. The kill is a real SIGKILL, delivered by strace at
// the chosen system call.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/kit/archive_board.h"

namespace dromlex::testing {
namespace {

// The system calls by which a run changes the disk.
const char* const kChanges =
    "write,pwrite64,rename,renameat,renameat2,link,linkat,unlink,unlinkat,mkdir,mkdirat,rmdir,ftruncate";

const Member kReadme = {"README.TXT", "Read me\r\n", ""};

struct Announced {
  std::string tic;
  std::string file;
};

const std::vector<Announced> kAnnounced = {
    {"B0000001.TIC", "A.ZIP"}, {"B0000002.TIC", "B.TXT"}, {"B0000003.TIC", "C.ZIP"}};

// A COPY-mode board with a ZIP that has a File_Id.Diz, a plain file, and a
// ZIP that replaces an older file of the area.
void fill(ArchiveBoard& b) {
  b.settings.file_mode = "COPY";
  b.settings.remove_replaced = "Y";
  b.settings.log_level = "2";
  make_archive(b.board, Archiver::zip, "C:\\IN\\A.ZIP", {kReadme, {"FILE_ID.DIZ", "From A\r\n", ""}});
  b.board.write_file("C:\\IN\\B.TXT", "Plain text");
  make_archive(b.board, Archiver::zip, "C:\\IN\\C.ZIP", {kReadme});
  for (std::size_t i = 0; i + 1 < kAnnounced.size(); ++i) {
    b.add_tic(kAnnounced[i].tic, kAnnounced[i].file, "Tic of " + kAnnounced[i].file);
  }
  b.board.write_lines("C:\\IN\\B0000003.TIC",
                      {"File C.ZIP", "Replaces OLD.ZIP", "Desc Tic of C.ZIP", "Area GAMES", "Crc 1A2B3C4D",
                       "Origin 2:2/0", "From 2:2/0"});
  b.board.write_file("C:\\FILES\\GAMES\\OLD.ZIP", "old");
}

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

// dromlex on the board `b`, as run_killed_at runs a program.
TestBoard::Result run_dromlex_killed_at(const ArchiveBoard& b, const std::string& strace, int when,
                                        const std::string& trace) {
  b.board.write_config("C:\\BBS", b.settings, b.areas);
  return run_killed_at(b.board, strace, when, trace, "dromlex", {"C:\\BBS\\RUN.LOG"});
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

// The property, after a kill and a normal run: each announced file is in
// the inbound directory with its TIC, or in the area and once in the file
// base; no TIC is left .DIC.
void expect_nothing_lost(const ArchiveBoard& b, int when) {
  SCOPED_TRACE("killed at change " + std::to_string(when));
  const std::string base = b.file_base();
  const Lines inbound = b.board.list("C:\\IN");
  const Lines area = b.board.list("C:\\FILES\\GAMES");
  auto holds = [](const Lines& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
  };
  for (const Announced& a : kAnnounced) {
    SCOPED_TRACE(a.file);
    const bool waiting = holds(inbound, a.file) && holds(inbound, a.tic);
    std::size_t entries = 0;
    for (std::size_t at = base.find(a.file + " "); at != std::string::npos; at = base.find(a.file + " ", at + 1)) {
      if (at == 0 || base[at - 1] == '\n') ++entries;
    }
    const bool registered = holds(area, a.file) && entries == 1;
    EXPECT_LE(entries, 1u) << base;
    std::string seen = base;
    for (const std::string& name : inbound) seen += " IN:" + name;
    for (const std::string& name : area) seen += " AREA:" + name;
    EXPECT_TRUE(waiting || registered) << seen;
  }
  for (const std::string& name : inbound) EXPECT_EQ(name.find(".DIC"), std::string::npos) << name;
}

TEST(KillPoint, CopyModeLosesNothingAndLeavesNoTicAsDic) {
  const std::string strace = strace_path();
  if (strace.empty()) GTEST_SKIP() << "strace is not installed";
  int changes = 0;
  {
    ArchiveBoard b;
    fill(b);
    const std::string trace = b.board.root() + "/trace.txt";
    // Its exit status is not looked at: a sanitizer build's leak check
    // cannot run under strace.
    run_dromlex_killed_at(b, strace, 0, trace);
    changes = count_lines(trace);
    ASSERT_GT(changes, 10);
  }
  for (int when : kill_points(changes, 40)) {
    ArchiveBoard b;
    fill(b);
    run_dromlex_killed_at(b, strace, when, b.board.root() + "/trace.txt");
    b.board.write_config("C:\\BBS", b.settings, b.areas);
    TestBoard::Result again = b.board.run("dromlex", {"C:\\BBS\\RUN.LOG"}, "C:\\BBS");
    EXPECT_EQ(again.exit_code, 0) << "killed at change " << when << ": " << again.err;
    expect_nothing_lost(b, when);
  }
}

// A board whose file base holds GAME.ZIP of area 12, in C:\\FILES\\GAMES.
void import_game(const TestBoard& board) {
  board.make_dirs("C:\\BBS");
  board.write_file("C:\\FILES\\GAMES\\GAME.ZIP", "game");
  board.write_lines("C:\\FILES\\GAMES\\WRK.BBS", {"GAME.ZIP Great game"});
  ASSERT_EQ(board.run("rafile", {"import", "12", "C:\\FILES\\GAMES\\WRK.BBS"}, "C:\\BBS").exit_code, 0);
}

// rafile kill killed at any of its disk changes: the file base never keeps
// an entry for a file that is gone.
TEST(RafileKillPoint, NoEntryOutlivesItsFile) {
  const std::string strace = strace_path();
  if (strace.empty()) GTEST_SKIP() << "strace is not installed";
  const std::vector<std::string> kill = {"kill", "GAME.ZIP", "12"};
  int changes = 0;
  {
    TestBoard board;
    import_game(board);
    const std::string trace = board.root() + "/trace.txt";
    run_killed_at(board, strace, 0, trace, "rafile", kill);  // its status: as above
    changes = count_lines(trace);
    ASSERT_GT(changes, 0);
  }
  for (int when : kill_points(changes, 60)) {
    SCOPED_TRACE("killed at change " + std::to_string(when));
    TestBoard board;
    import_game(board);
    run_killed_at(board, strace, when, board.root() + "/trace.txt", "rafile", kill);
    const std::string listed = board.run("rafile", {"list", "12"}, "C:\\BBS").out;
    if (listed.find("GAME.ZIP") != std::string::npos) {
      EXPECT_TRUE(board.exists("C:\\FILES\\GAMES\\GAME.ZIP")) << listed;
    }
  }
}

// The first import creates the file base: killed at any of its disk
// changes, it leaves no FILEBASE.DB or a whole one (never an empty one,
// which rafile refuses), and the next import works and leaves nothing but
// the base and SQLite's log beside it.
TEST(RafileKillPoint, ANewFileBaseIsWholeOrAbsent) {
  const std::string strace = strace_path();
  if (strace.empty()) GTEST_SKIP() << "strace is not installed";
  const std::vector<std::string> import = {"import", "12", "C:\\FILES\\GAMES\\WRK.BBS"};
  auto fresh = [](TestBoard& board) {
    board.make_dirs("C:\\BBS");
    board.write_file("C:\\FILES\\GAMES\\GAME.ZIP", "game");
    board.write_lines("C:\\FILES\\GAMES\\WRK.BBS", {"GAME.ZIP Great game"});
  };
  int changes = 0;
  {
    TestBoard board;
    fresh(board);
    const std::string trace = board.root() + "/trace.txt";
    run_killed_at(board, strace, 0, trace, "rafile", import);  // its status: as above
    changes = count_lines(trace);
    ASSERT_GT(changes, 0);
  }
  for (int when : kill_points(changes, 60)) {
    SCOPED_TRACE("killed at change " + std::to_string(when));
    TestBoard board;
    fresh(board);
    run_killed_at(board, strace, when, board.root() + "/trace.txt", "rafile", import);
    if (board.exists("C:\\BBS\\FILEBASE.DB")) {
      EXPECT_GT(std::filesystem::file_size(board.host("C:\\BBS\\FILEBASE.DB")), 0u);
    }
    const TestBoard::Result again = board.run("rafile", import, "C:\\BBS");
    EXPECT_EQ(again.exit_code, 0) << again.err;
    EXPECT_EQ(board.run("rafile", {"list", "12"}, "C:\\BBS").out, "GAME.ZIP     Great game\r\n");
    for (const std::string& name : board.list("C:\\BBS")) {
      EXPECT_TRUE(name == "FILEBASE.DB" || name == "FILEBASE.DB-wal" || name == "FILEBASE.DB-shm") << name;
    }
  }
}

}  // namespace
}  // namespace dromlex::testing
