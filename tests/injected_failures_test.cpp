// dromlex runs in which the file system fails where a real one seldom fails
// on demand: the disk full while the file is copied into its area, while the
// file base or the activity log is written, and a capture file refused. Each
// run loses nothing: what could not be done stays for the next run.

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/dos_error.h"
#include "tests/in_process_dromlex.h"
#include "tests/kit/expected_log.h"
#include "tests/kit/test_board.h"

namespace dromlex {
namespace {

using namespace testing;

class InjectedFailureTest : public ::testing::Test {
 protected:
  void SetUp() override {
    settings_.inbound_path = "C:\\IN";
    for (const char* dir : {"C:\\BBS", "C:\\IN", "C:\\FILES\\GAMES"}) board_.make_dirs(dir);
    board_.write_file("C:\\IN\\HUGE.ZIP", std::string(200000, 'x'));
    board_.write_lines("C:\\IN\\B1.TIC", {"File HUGE.ZIP", "Desc Too big", "Area GAMES",
                                          "Crc 1A2B3C4D", "Origin 2:2/0", "From 2:2/0"});
  }

  // Runs dromlex in process from C:\BBS with the faults that `arm` sets.
  int run(const std::function<void(FaultyFileSystem&)>& arm) {
    board_.write_config("C:\\BBS", settings_, {{"GAMES", "1", "", "C:\\FILES\\GAMES"}});
    InProcessDromlex dromlex(board_, "C:\\BBS");
    arm(dromlex.faults());
    int status = dromlex.run("C:\\BBS\\RUN.LOG");
    EXPECT_GT(dromlex.faults().failed(), 0) << "no fault was reached";
    screen_ = rows_of(dromlex.screen());
    return status;
  }

  Lines log() const { return mask_times(board_.read_lines("C:\\BBS\\RUN.LOG")); }
  bool logged(const std::string& line) const {
    Lines lines = log();
    return std::find(lines.begin(), lines.end(), line) != lines.end();
  }
  static Lines rows_of(const Screen& screen) {
    Lines rows;
    for (int row = 1; row <= Screen::kRows; ++row) rows.push_back(screen.text(row, 1, Screen::kCols));
    return rows;
  }
  void expect_inbound_kept() const {
    EXPECT_EQ(board_.list("C:\\IN"), (Lines{"B1.TIC", "HUGE.ZIP"}));
    EXPECT_EQ(board_.read_file("C:\\IN\\HUGE.ZIP").size(), 200000u);
  }

  TestBoard board_;
  Settings settings_ = basic_settings();
  Lines screen_;
};

class DiskFullInTheAreaTest : public InjectedFailureTest,
                              public ::testing::WithParamInterface<const char*> {};

// The copy runs out of room part way; in DELETE mode the link that would
// spare the copy is refused first, as between two file systems.
TEST_P(DiskFullInTheAreaTest, LosesNothing) {
  settings_.file_mode = GetParam();
  EXPECT_EQ(run([](FaultyFileSystem& faults) {
              faults.fail(Fault().of(FileOperation::link));
              faults.fail(Fault().of(FileOperation::write).named("C:\\FILES\\GAMES\\HUGE.ZIP"));
            }),
            kExitCompleted);
  EXPECT_EQ(board_.list("C:\\FILES\\GAMES"), Lines{});
  expect_inbound_kept();
  EXPECT_TRUE(logged("hh:mm:ss  ?? Could not copy HUGE.ZIP to C:\\FILES\\GAMES; HUGE.ZIP and B1      .TIC "
                     "stay in the inbound directory."));
}

INSTANTIATE_TEST_SUITE_P(BothModes, DiskFullInTheAreaTest, ::testing::Values("COPY", "DELETE"));

// The file base cannot take the entry: rafile fails as for a full disk
// under SQLite, and the file stays in the inbound directory with its TIC.
TEST_F(InjectedFailureTest, DiskFullInTheFileBase) {
  settings_.file_mode = "DELETE";
  EXPECT_EQ(run([](FaultyFileSystem& faults) {
              faults.fail(Fault().of(FileOperation::database).named("FILEBASE.DB"));
            }),
            kExitCompleted);
  EXPECT_TRUE(logged("hh:mm:ss  ?? Rafile.Exe could not import HUGE.ZIP to your RemoteAccess filebase "
                     "(errorlevel 3); HUGE.ZIP and B1      .TIC stay in the inbound directory."));
  expect_inbound_kept();
  EXPECT_FALSE(board_.exists("C:\\BBS\\FILEBASE.DB"));
}

// The log fills the disk after the TIC's first line: the run ends early
// with the failure on the screen, before anything is placed.
TEST_F(InjectedFailureTest, DiskFullInTheLog) {
  settings_.file_mode = "DELETE";
  EXPECT_EQ(run([](FaultyFileSystem& faults) {
              faults.fail(Fault().of(FileOperation::write).named("RUN.LOG").after(3));
            }),
            kExitEndedEarly);
  // The screen names the log that filled the disk.
  const auto names_the_log = [](const std::string& row) {
    return row.rfind("Disk full - C:\\BBS\\RUN.LOG", 0) == 0;
  };
  EXPECT_NE(std::find_if(screen_.begin(), screen_.end(), names_the_log), screen_.end());
  EXPECT_EQ(log().back(), "hh:mm:ss  ** Processing B1      .TIC (Filemgr GAMMA/0.31)");
  EXPECT_EQ(board_.list("C:\\FILES\\GAMES"), Lines{});
  expect_inbound_kept();
}

// The copy's capture file cannot be created: the copy does not run, and
// the run says so and goes on. Capture files are held in memory, so only
// one that the disk already has (a leftover of an older program, made
// read-only) reaches the disk at all.
TEST_F(InjectedFailureTest, AccessDeniedToACaptureFile) {
  settings_.file_mode = "COPY";
  board_.write_file("C:\\FILES\\GAMES\\QUIET.CAP", "left behind");
  EXPECT_EQ(run([](FaultyFileSystem& faults) {
              faults.fail(Fault().of(FileOperation::open_for_writing).named("QUIET.CAP").with(kAccessDenied));
            }),
            kExitCompleted);
  EXPECT_TRUE(logged("hh:mm:ss  ?? Could not copy HUGE.ZIP to C:\\FILES\\GAMES; HUGE.ZIP and B1      .TIC "
                     "stay in the inbound directory."));
  EXPECT_FALSE(board_.exists("C:\\FILES\\GAMES\\HUGE.ZIP"));
  expect_inbound_kept();
}

// Every rename refused: the built-in REN goes through the same seam, so a
// TIC that is to be set aside keeps its name, and the log says so.
TEST_F(InjectedFailureTest, RefusedRenameLeavesTheTicAsItIs) {
  settings_.file_mode = "DELETE";
  board_.write_lines("C:\\IN\\B1.TIC", {"File HUGE.ZIP", "Desc Nowhere", "Area NOWHERE",
                                          "Crc 1A2B3C4D", "Origin 2:2/0", "From 2:2/0"});
  EXPECT_EQ(run([](FaultyFileSystem& faults) {
              faults.fail(Fault().of(FileOperation::rename).with(kAccessDenied));
            }),
            kExitCompleted);
  expect_inbound_kept();
  EXPECT_TRUE(logged("hh:mm:ss  ?? NOWHERE was not specified in Dromlex.Cfg as a valid area! Could not rename "
                     "B1      .TIC to B1      .BAD; it stays as it is."));
}

}  // namespace
}  // namespace dromlex
