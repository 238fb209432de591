// Kills: a DELETE-mode run over a mixed inbound (archives with and without
// File_Id.Diz, Replaces lines, a missing file, an unconfigured area) is
// killed at many points, then a normal run follows. Whatever the point, the
// board must end exactly as one uninterrupted run leaves it: every file in
// its area and in the file base once, the replaced files gone, the renamed
// TICs in the inbound directory, no temporary file anywhere, and a file base
// that passes SQLite's integrity check.
//
// The kill points are the operations through the run's file seam (the
// fault double kills the process as the n-th begins), the run's system
// calls that change files (SIGKILL delivered by strace as the n-th call of a
// kind begins, rafile's SQLite writes included, as it runs in process) and
// the starts of the outside programs (the unpacker, as it starts, kills the
// run that started it).

#include <sqlite3.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/in_process_dromlex.h"
#include "tests/kit/archive_writer.h"
#include "tests/kit/test_archives.h"
#include "tests/kit/test_board.h"

namespace dromlex::testing {
namespace {

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;

// The calls that change files or directories, and the opens that create
// them; a kill may come before any of them.
constexpr const char* kFileCalls =
    "openat,creat,write,pwrite64,writev,rename,renameat,renameat2,unlink,unlinkat,link,linkat,"
    "mkdir,mkdirat,rmdir,ftruncate,fsync,fdatasync";
constexpr const char* kStrace = "/usr/bin/strace";
constexpr int kMostFileCallPoints = 60;

std::string slurp(const std::string& path) {
  std::ifstream in(path);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string pragma_integrity_check(const std::string& database) {
  sqlite3* db = nullptr;
  std::string answer = "cannot open";
  if (sqlite3_open_v2(database.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &statement, nullptr) == SQLITE_OK &&
        sqlite3_step(statement) == SQLITE_ROW) {
      answer = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
    }
    sqlite3_finalize(statement);
  }
  sqlite3_close(db);
  return answer;
}

// What a board holds after its runs, the logs aside: every file below the
// drive with its size, and the file base as rafile lists it.
struct BoardState {
  std::map<std::string, std::uintmax_t> files;
  std::string file_base;
  bool operator==(const BoardState&) const = default;
};

void PrintTo(const BoardState& state, std::ostream* out) {
  for (const auto& [name, size] : state.files) *out << "\n  " << name << " " << size;
  *out << "\n" << state.file_base;
}

// A DELETE-mode board with a mixed inbound; the file base already holds the
// two releases that TICs replace.
void make_mixed_board(const TestBoard& board) {
  Settings settings = basic_settings();
  settings.log_level = "1";
  settings.file_mode = "DELETE";
  settings.import_file_id_diz = "Y";
  settings.remove_replaced = "Y";
  board.make_dirs("C:\\ARC");
  board.make_dirs("C:\\LOGS");
  board.make_dirs("C:\\FILES\\GAMES");
  board.write_config("C:\\BBS", settings, {{"GAMES", "1", "", "C:\\FILES\\GAMES"}});

  board.write_file("C:\\FILES\\GAMES\\OLD.TXT", "old text");
  board.write_file("C:\\FILES\\GAMES\\OLDGAME.LZH", "old game");
  board.write_lines("C:\\FILES\\GAMES\\OLD.LST", {"OLD.TXT An older text", "OLDGAME.LZH An older game"});
  const TestBoard::Result imported =
      board.run("rafile", {"import", "1", "C:\\FILES\\GAMES\\OLD.LST"}, "C:\\BBS");
  if (imported.exit_code != 0) throw std::runtime_error("rafile import: " + imported.out + imported.err);
  fs::remove(board.host("C:\\FILES\\GAMES\\OLD.LST"));

  const Member diz{"FILE_ID.DIZ", "From the archive\r\n", ""};
  const Member body{"GAME.EXE", std::string(3000, 'g'), ""};
  board.write_file("C:\\IN\\DIZ.ZIP", stored_zip({diz, body}));
  board.write_file("C:\\IN\\BARE.ZIP", stored_zip({body}));
  make_archive(board, Archiver::arj, "C:\\IN\\TOOLS.ARJ", {diz, body});
  // jlha starts a Java machine: made once, written on every fresh board.
  static const std::string lzh = archive_bytes(Archiver::lha, {diz, body});
  board.write_file("C:\\IN\\NEWGAME.LZH", lzh);
  board.write_file("C:\\IN\\NEW.TXT", std::string(500, 't'));
  board.write_file("C:\\IN\\ELSE.ZIP", "for an area that is not there");
  struct Announce {
    const char* tic;
    const char* file;
    const char* replaces;
    const char* area;
  };
  for (const Announce& a : std::vector<Announce>{{"B1.TIC", "DIZ.ZIP", "", "GAMES"},
                                                 {"B2.TIC", "BARE.ZIP", "", "GAMES"},
                                                 {"B3.TIC", "NEW.TXT", "OLD.TXT", "GAMES"},
                                                 {"B4.TIC", "GONE.ZIP", "", "GAMES"},
                                                 {"B5.TIC", "TOOLS.ARJ", "", "GAMES"},
                                                 {"B6.TIC", "ELSE.ZIP", "", "NOWHERE"},
                                                 {"B7.TIC", "NEWGAME.LZH", "OLDGAME.LZH", "GAMES"}}) {
    std::string text = std::string("File ") + a.file + "\r\n";
    if (*a.replaces) text += std::string("Replaces ") + a.replaces + "\r\n";
    text += std::string("Desc Announced ") + a.file + "\r\nArea " + a.area + "\r\nCrc 0\r\n-\r\nFrom 1:2/3\r\n";
    board.write_file(std::string("C:\\IN\\") + a.tic, text);
  }
}

class KillSweep : public ::testing::Test {
 protected:
  // A fresh mixed board, made anew for every kill point.
  static std::unique_ptr<TestBoard> fresh_board() {
    auto board = std::make_unique<TestBoard>();
    make_mixed_board(*board);
    return board;
  }

  static TestBoard::Result normal_run(const TestBoard& board) {
    return board.run("dromlex", {"C:\\LOGS\\RUN.LOG"}, "C:\\BBS");
  }

  // dromlex under strace, killed as its `n`-th call of `call` begins.
  static TestBoard::Result run_killed_at(const TestBoard& board, const std::string& call, int n) {
    return board.run_binary(kStrace,
                            {"-o", "/dev/null", "-e", "trace=" + call, "-e",
                             "inject=" + call + ":signal=SIGKILL:when=" + std::to_string(n),
                             std::string(DROMLEX_BIN_DIR) + "/dromlex", "C:\\LOGS\\RUN.LOG"},
                            "C:\\BBS");
  }

  // How many calls of each kind an uninterrupted run makes.
  static std::map<std::string, int> file_calls_of_a_run() {
    auto board = fresh_board();
    const std::string trace = board->root() + "/trace.txt";
    board->run_binary(kStrace, {"-o", trace, "-e", std::string("trace=") + kFileCalls,
                                std::string(DROMLEX_BIN_DIR) + "/dromlex", "C:\\LOGS\\RUN.LOG"},
                      "C:\\BBS");
    std::map<std::string, int> calls;
    std::istringstream lines(slurp(trace));
    for (std::string line; std::getline(lines, line);) {
      const std::size_t paren = line.find('(');
      if (paren != std::string::npos && paren > 0) ++calls[line.substr(0, paren)];
    }
    return calls;
  }

  static BoardState state_of(const TestBoard& board) {
    BoardState state;
    const fs::path drive = board.host("C:\\");
    for (const auto& entry : fs::recursive_directory_iterator(drive)) {
      const std::string name = fs::relative(entry.path(), drive).string();
      // The logs differ, the file base is compared by its listing, and the
      // archives' sources are named by a counter.
      if (name.starts_with("LOGS") || name.starts_with("BBS/FILEBASE.DB") ||
          name.starts_with("ARCHIVE.SRC")) {
        continue;
      }
      state.files[name] = entry.is_regular_file() ? entry.file_size() : 0;
    }
    state.file_base = board.run("rafile", {"list"}, "C:\\BBS").out;
    return state;
  }

  // Two ends that a kill may leave besides the uninterrupted run's, both
  // with nothing lost: a killed run had moved a file into its area but not
  // yet deleted its TIC, which the next run then finds without its file and
  // renames to .BIC; or it died between a replaced release's removal from
  // the file base and its deletion, which leaves the old file on disk
  // without an entry. Takes them out of `state`; true when there was one.
  static bool take_out_harmless_leftovers(BoardState& state) {
    bool found = false;
    for (const char* placed_tic : {"IN/B1.BIC", "IN/B2.BIC", "IN/B3.BIC", "IN/B5.BIC", "IN/B7.BIC"}) {
      found |= state.files.erase(placed_tic) > 0;
    }
    for (const char* replaced : {"OLD.TXT", "OLDGAME.LZH"}) {
      if (state.file_base.find(replaced) == std::string::npos) {
        found |= state.files.erase(std::string("FILES/GAMES/") + replaced) > 0;
      }
    }
    return found;
  }

  // What the runs must have left: the uninterrupted run's end (but for the
  // harmless leftovers), a sound file base, no temporary or capture file
  // (state_of lists hidden names too).
  void expect_recovered(const TestBoard& board, const std::string& point) {
    SCOPED_TRACE(point);
    static const BoardState reference = [] {
      const auto clean = fresh_board();
      normal_run(*clean);
      return state_of(*clean);
    }();
    BoardState state = state_of(board);
    const bool leftover = take_out_harmless_leftovers(state);
    const std::string integrity = pragma_integrity_check(board.host("C:\\BBS\\FILEBASE.DB"));
    EXPECT_EQ(state, reference);
    EXPECT_EQ(integrity, "ok");
    if (state == reference && integrity == "ok") {
      ++held_;
      if (leftover) ++with_leftover_;
    }
  }

  std::string figures(int tried) const {
    return std::to_string(tried) + " tried, " + std::to_string(held_) + " held (" +
           std::to_string(with_leftover_) + " of them with a harmless leftover)";
  }

  int held_ = 0;
  int with_leftover_ = 0;
};

TEST_F(KillSweep, UninterruptedRunPlacesReplacesAndSetsAside) {
  auto board = fresh_board();
  ASSERT_EQ(normal_run(*board).exit_code, 0);
  EXPECT_EQ(board->list("C:\\IN"), (Lines{"B4.BIC", "B6.BAD", "ELSE.ZIP"}));
  EXPECT_EQ(board->list("C:\\FILES\\GAMES"), (Lines{"BARE.ZIP", "DIZ.ZIP", "NEW.TXT", "NEWGAME.LZH", "TOOLS.ARJ"}));
  EXPECT_EQ(board->run("rafile", {"list", "1"}, "C:\\BBS").out,
            "BARE.ZIP     Announced BARE.ZIP\r\n"
            "DIZ.ZIP      From the archive \r\n"
            "NEW.TXT      Announced NEW.TXT\r\n"
            "NEWGAME.LZH  From the archive \r\n"
            "TOOLS.ARJ    From the archive \r\n");
}

// Each kind of call is swept on its own (strace counts the calls of each
// kind): all of them when they are few, else evenly spread points with the
// first and the last.
TEST_F(KillSweep, KilledAtAnyFileCallTheNextRunCompletesTheWork) {
  if (access(kStrace, X_OK) != 0) GTEST_SKIP() << "strace is not installed";
  const std::map<std::string, int> calls = file_calls_of_a_run();
  int total = 0;
  for (const auto& [call, count] : calls) total += count;
  ASSERT_GT(total, 50);
  const int step = std::max(1, total / kMostFileCallPoints);
  int tried = 0;
  for (const auto& [call, count] : calls) {
    std::vector<int> points;
    for (int n = 1; n <= count; n += step) points.push_back(n);
    if (points.back() != count) points.push_back(count);
    for (int n : points) {
      const std::string point = call + " #" + std::to_string(n) + " of " + std::to_string(count);
      auto board = fresh_board();
      const TestBoard::Result killed = run_killed_at(*board, call, n);
      // The last calls of a kind vary by a few from run to run (the file
      // base's and the directory index's opens): a run may end first.
      if (killed.exit_code == 0 && n > count - count / 10 - 2) continue;
      ASSERT_EQ(killed.exit_code, 128 + SIGKILL) << point << ": " << killed.err;
      const TestBoard::Result next = normal_run(*board);
      EXPECT_EQ(next.exit_code, 0) << point << ": " << next.err;
      expect_recovered(*board, "killed at " + point);
      ++tried;
    }
  }
  std::cout << "kill points (file calls, " << total << " in a run): " << figures(tried) << "\n";
}

// The run in process, its file seam behind the fault double, killed as its
// n-th operation through the seam (the interpreter's and rafile's
// included) begins.
TEST_F(KillSweep, KilledAtAnyOperationThroughTheFileSeamTheNextRunCompletesTheWork) {
  int operations = 0;
  {
    const auto board = fresh_board();
    InProcessDromlex dromlex(*board, "C:\\BBS");
    ASSERT_EQ(dromlex.run("C:\\LOGS\\RUN.LOG"), 0);
    operations = dromlex.faults().operations();
  }
  ASSERT_GT(operations, 50);
  const int step = std::max(1, operations / kMostFileCallPoints);
  int tried = 0;
  for (int n = 1; n <= operations; n += step) {
    const std::string point = "operation " + std::to_string(n) + " of " + std::to_string(operations);
    const auto board = fresh_board();
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      InProcessDromlex dromlex(*board, "C:\\BBS");
      dromlex.faults().fail(Fault().after(n - 1).times(1).kills());
      _exit(dromlex.run("C:\\LOGS\\RUN.LOG"));
    }
    int status = 0;
    waitpid(child, &status, 0);
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0 && n > operations - operations / 10 - 2) continue;
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << point << ": status " << status;
    const TestBoard::Result next = normal_run(*board);
    EXPECT_EQ(next.exit_code, 0) << point << ": " << next.err;
    expect_recovered(*board, "killed at " + point);
    ++tried;
  }
  std::cout << "kill points (operations through the file seam, " << operations
            << " in a run): " << figures(tried) << "\n";
}

TEST_F(KillSweep, KilledAtAnyOutsideProgramStartTheNextRunCompletesTheWork) {
  // unzip, arj and lhasa as found first on PATH: each start counts itself
  // and the chosen one kills the run that started it.
  auto board = fresh_board();
  const std::string wrappers = board->root() + "/wrappers";
  fs::create_directory(wrappers);
  for (const char* tool : {"unzip", "arj", "lhasa"}) {
    const std::string path = wrappers + "/" + tool;
    std::ofstream(path) << "#!/bin/sh\n"
                           "n=$(($(cat \"$STARTS\" 2>/dev/null || echo 0) + 1))\n"
                           "echo $n >\"$STARTS\"\n"
                           "[ \"$n\" = \"$KILL_AT\" ] && kill -KILL $PPID && exit 1\n"
                           "exec /usr/bin/" << tool << " \"$@\"\n";
    fs::permissions(path, fs::perms::owner_all);
  }
  const std::string path = wrappers + ":" + std::getenv("PATH");
  int tried = 0;
  for (int n = 1;; ++n) {
    auto killed_board = fresh_board();
    const std::string starts = killed_board->root() + "/starts";
    const TestBoard::Result killed = killed_board->run(
        "dromlex", {"C:\\LOGS\\RUN.LOG"}, "C:\\BBS",
        {{"PATH", path}, {"STARTS", starts}, {"KILL_AT", std::to_string(n)}});
    if (killed.exit_code == 0) break;  // fewer starts than n: the sweep is through
    ASSERT_EQ(killed.exit_code, 128 + SIGKILL) << killed.err;
    EXPECT_EQ(normal_run(*killed_board).exit_code, 0);
    expect_recovered(*killed_board, "killed at program start " + std::to_string(n));
    ++tried;
  }
  EXPECT_EQ(tried, 5) << "unzip for the three ZIPs (the one for no area too), arj, lhasa";
  std::cout << "kill points (program starts): " << figures(tried) << "\n";
}

}  // namespace
}  // namespace dromlex::testing
