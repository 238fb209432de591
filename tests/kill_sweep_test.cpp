// Kills on the sweep board (tests/kit/sweep_board.h: a TIC of every kind, a
// NodeDiff, Replaces by name and by pattern, the scanner, an external
// utility), in both file modes. Whatever the point, one more run must leave
// the board, the file base and the inbound directory exactly as one
// uninterrupted run leaves them: every file in its area and in the file base
// once, the replaced files gone, the set-aside TICs in the inbound
// directory, nothing left over (hidden names, SQLite's journal and pending
// deletions included), a file base that passes SQLite's integrity check,
// and no process that outlived the killed run.
//
// The kill points: a sample of the full sweep (bench/kill_sweep_bench.cpp,
// every system call of a run), killing the whole tree of processes or the
// calling process alone (an unpacker that dies under a run that goes on);
// the operations through the run's file seam (the fault double kills the
// process as the n-th begins, the interpreter's and rafile's included); and
// the starts of the unpackers.

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/in_process_dromlex.h"
#include "tests/kit/kill_sweep.h"
#include "tests/kit/sweep_board.h"

namespace dromlex::testing {
namespace {

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;

// Every n-th point of a run's system calls (about 6,000 of them; many more
// in a sanitizer build), n chosen for about this many, and one in each step
// of the run that those miss.
constexpr long kSampledPoints = 100;
// The sample's points are tried this many at a time.
constexpr int kThreads = 4;
// About this many operations through the file seam are tried in each mode.
constexpr int kMostSeamPoints = 60;

std::string describe(const KillSweep::Figures& figures) {
  std::string text = std::to_string(figures.tried) + " kill points tried, " + std::to_string(figures.held) + " held";
  for (const KillPointResult& failed : figures.failed) text += "\n" + failed.report;
  return text;
}

// What the reference is: one uninterrupted run of the sweep board.
TEST(KillSweep, UninterruptedRunPlacesReplacesAndSetsAside) {
  const std::string file_base =
      "; Area 1\r\n"
      "BARE.ZIP     Announced BARE.ZIP\r\n"
      "DIZ.ZIP      From the archive \r\n"
      "NEW.TXT      Announced NEW.TXT\r\n"
      "NEWGAME.LZH  From the archive \r\n"
      "TOOLS.ARJ    From the archive \r\n"
      "; Area 2\r\n"
      "TOOLS2.ZIP   Tools two\r\n";
  const Lines set_aside = {"B4.BIC", "B6.BAD", "B9.VIC", "BA.BAD", "EICAR.VIP", "ELSE.ZIP"};
  for (const char* mode : {"COPY", "DELETE"}) {
    SCOPED_TRACE(mode);
    TestBoard board;
    make_sweep_board(board, mode);
    const TestBoard::Result run = board.run("dromlex", {kSweepLog}, "C:\\BBS");
    ASSERT_EQ(run.exit_code, 0) << run.err;
    EXPECT_EQ(board.run("rafile", {"list"}, "C:\\BBS").out, file_base);
    EXPECT_EQ(board.list("C:\\FILES\\GAMES"),
              (Lines{"BARE.ZIP", "DIZ.ZIP", "FILES.BBS", "NEW.TXT", "NEWGAME.LZH", "TOOLS.ARJ"}));
    EXPECT_EQ(board.list("C:\\FILES\\UTILS"), Lines{"TOOLS2.ZIP"});
    EXPECT_EQ(board.list("C:\\ND"), Lines{"NODEDIFF.025"});
    if (std::string(mode) == "DELETE") {
      EXPECT_EQ(board.list("C:\\IN"), set_aside);
      EXPECT_EQ(board.list("C:\\FILES\\NODELIST"), Lines{"NODEDIFF.A25"});
    } else {
      // Handled TICs are .TIC again with their files; the NodeDiff was
      // deleted after unpacking.
      EXPECT_EQ(board.list("C:\\IN"),
                (Lines{"0F3A9B12.TIC", "B1.TIC", "B2.TIC", "B3.TIC", "B4.BIC", "B5.TIC", "B6.BAD", "B7.TIC", "B9.VIC",
                       "BA.BAD", "BARE.ZIP", "DIZ.ZIP", "EICAR.VIP", "ELSE.ZIP", "NEW.TXT", "NEWGAME.LZH", "TOOLS.ARJ",
                       "tools2.zip"}));
      EXPECT_EQ(board.list("C:\\FILES\\NODELIST"), Lines{});
    }
  }
}

struct SampleCase {
  const char* mode;
  bool whole_tree;
};

void PrintTo(const SampleCase& c, std::ostream* out) {
  *out << c.mode << (c.whole_tree ? ", the whole tree" : ", the calling process alone");
}

class KillSweepSample : public ::testing::TestWithParam<SampleCase> {};

TEST_P(KillSweepSample, KilledAtSystemCallsTheNextRunCompletesTheWork) {
  const SampleCase c = GetParam();
  const KillSweep sweep(c.mode, "all");
  const std::vector<long> points = sweep.sample(static_cast<long>(sweep.trace().size()) / kSampledPoints);
  const KillSweep::Figures figures = sweep.try_points(points, c.whole_tree, kThreads);
  EXPECT_GT(figures.tried, static_cast<long>(points.size()) * 9 / 10);
  EXPECT_TRUE(figures.failed.empty()) << describe(figures);
  std::cout << c.mode << " mode, killing " << (c.whole_tree ? "the whole tree" : "the calling process alone")
            << " at a sample of the " << sweep.trace().size() << " system calls of a run: " << figures.tried
            << " kill points tried, " << figures.held << " held\n";
}

INSTANTIATE_TEST_SUITE_P(BothModesBothKills, KillSweepSample,
                         ::testing::Values(SampleCase{"COPY", true}, SampleCase{"COPY", false},
                                           SampleCase{"DELETE", true}, SampleCase{"DELETE", false}),
                         [](const ::testing::TestParamInfo<SampleCase>& param) {
                           return std::string(param.param.mode) + (param.param.whole_tree ? "Tree" : "Caller");
                         });

// The run in process, its file seam behind the fault double, killed as its
// n-th operation through the seam begins.
class KillSweepSeam : public ::testing::TestWithParam<const char*> {};

TEST_P(KillSweepSeam, KilledAtOperationsThroughTheFileSeamTheNextRunCompletesTheWork) {
  const char* mode = GetParam();
  const KillSweep sweep(mode, "files");  // for its reference
  int operations = 0;
  {
    TestBoard board;
    make_sweep_board(board, mode);
    InProcessDromlex dromlex(board, "C:\\BBS");
    ASSERT_EQ(dromlex.run(kSweepLog), 0);
    operations = dromlex.faults().operations();
  }
  ASSERT_GT(operations, 100);
  long tried = 0;
  long held = 0;
  for (int n = 1; n <= operations; n += std::max(1, operations / kMostSeamPoints)) {
    TestBoard board;
    make_sweep_board(board, mode);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      InProcessDromlex dromlex(board, "C:\\BBS");
      dromlex.faults().fail(Fault().after(n - 1).times(1).kills());
      _exit(dromlex.run(kSweepLog));
    }
    int status = 0;
    waitpid(child, &status, 0);
    // The last operations vary by a few from run to run: a run may end first.
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0 && n > operations - operations / 10 - 2) continue;
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "operation " << n << ": status " << status;
    const TestBoard::Result next = board.run("dromlex", {kSweepLog}, "C:\\BBS");
    EXPECT_EQ(next.exit_code, 0) << "operation " << n << ": " << next.err;
    const std::string differ = differences(sweep.reference(), state_of(board));
    EXPECT_EQ(differ, "") << "killed at operation " << n << " of " << operations;
    ++tried;
    held += next.exit_code == 0 && differ.empty();
  }
  std::cout << mode << " mode, killing at operations through the file seam (" << operations
            << " in a run): " << tried << " tried, " << held << " held\n";
}

INSTANTIATE_TEST_SUITE_P(BothModes, KillSweepSeam, ::testing::Values("COPY", "DELETE"),
                         [](const ::testing::TestParamInfo<const char*>& param) { return std::string(param.param); });

// unzip, arj and lhasa as found first on PATH: each start counts itself and
// the chosen one kills the run that started it.
TEST(KillSweep, KilledAtAnyUnpackerStartTheNextRunCompletesTheWork) {
  const KillSweep sweep("DELETE", "files");  // for its reference
  TestBoard wrappers_board;
  const std::string wrappers = wrappers_board.root() + "/wrappers";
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
  const std::string path = wrappers + ":" + wrappers_board.path();
  int tried = 0;
  for (int n = 1;; ++n) {
    TestBoard board;
    make_sweep_board(board, "DELETE");
    const std::string starts = board.root() + "/starts";
    const TestBoard::Result killed = board.run("dromlex", {kSweepLog}, "C:\\BBS",
                                               {{"PATH", path}, {"STARTS", starts}, {"KILL_AT", std::to_string(n)}});
    if (killed.exit_code == 0) break;  // fewer starts than n: the sweep is through
    ASSERT_EQ(killed.exit_code, 128 + SIGKILL) << killed.err;
    EXPECT_EQ(board.run("dromlex", {kSweepLog}, "C:\\BBS").exit_code, 0);
    EXPECT_EQ(differences(sweep.reference(), state_of(board)), "") << "killed at unpacker start " << n;
    ++tried;
  }
  // The ZIPs (one for the area that is not there), the ARJ, the LZH, the
  // NodeDiff's ARJ, the keyword TIC's ZIP, the infected ZIP.
  EXPECT_EQ(tried, 8);
  std::cout << "kill points (unpacker starts): " << tried << " tried\n";
}

}  // namespace
}  // namespace dromlex::testing
