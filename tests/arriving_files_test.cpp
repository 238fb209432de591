// Files and TICs still arriving while dromlex runs, written by a real
// writer process that keeps the file open and writes it in pieces: nothing
// is published or set aside until the writer is done, in both file modes,
// with the areas on the inbound's file system and on another one (a small
// tmpfs, where the test may mount one). A placed file is on the disk
// before its inbound original goes.

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <tuple>

#include "tests/kit/expected_log.h"
#include "tests/kit/slow_writer.h"
#include "tests/kit/test_board.h"
#include "tests/kit/text_lines.h"

namespace dromlex::testing {
namespace {

const std::string kTic = "B1      .TIC";

// A FileMgr TIC for NEW.ZIP in area GAMES, as CR LF lines.
std::vector<std::string> tic_lines() {
  return {"File NEW.ZIP\r\n", "Desc A new game\r\n", "Area GAMES\r\n", "Crc 1A2B3C4D\r\n",
          "Origin 2:2/0\r\n", "From 2:2/0\r\n",     "Path 2:2/0 1703246400\r\n"};
}

// The board: C:\BBS, C:\IN and the area C:\FILES\GAMES (file-base area 1),
// the areas on a tmpfs of their own when the test asks and may.
class ArrivingFiles : public ::testing::TestWithParam<std::tuple<const char*, bool>> {
 protected:
  void SetUp() override {
    settings_.file_mode = std::get<0>(GetParam());
    settings_.log_level = "1";
    board_.make_dirs("C:\\BBS");
    board_.make_dirs("C:\\IN");
    board_.make_dirs("C:\\FILES");
    if (std::get<1>(GetParam())) {
      if (mount("tmpfs", board_.host("C:\\FILES").c_str(), "tmpfs", 0, "size=8m") != 0) {
        GTEST_SKIP() << "no tmpfs may be mounted here (root only)";
      }
      mounted_ = true;
    }
    board_.make_dirs("C:\\FILES\\GAMES");
    board_.write_config("C:\\BBS", settings_, {{"GAMES", "1", "", "C:\\FILES\\GAMES"}});
  }
  void TearDown() override {
    if (mounted_) umount2(board_.host("C:\\FILES").c_str(), MNT_DETACH);
  }

  bool delete_mode() const { return settings_.file_mode == "DELETE"; }
  TestBoard::Result run() { return board_.run("dromlex", {"C:\\BBS\\RUN.LOG"}, "C:\\BBS"); }
  // The log of the last run, its time texts masked.
  Lines last_log() {
    Lines all = mask_times(board_.read_lines("C:\\BBS\\RUN.LOG"));
    std::filesystem::remove(board_.host("C:\\BBS\\RUN.LOG"));
    return all;
  }
  std::string file_base() const { return board_.run("rafile", {"list", "1"}, "C:\\BBS").out; }
  void write_tic() {
    std::string text;
    for (const std::string& line : tic_lines()) text += line;
    board_.write_file("C:\\IN\\B1.TIC", text);
  }
  // What a run that found the file whole leaves.
  void expect_published(const std::string& whole) {
    EXPECT_EQ(board_.read_file("C:\\FILES\\GAMES\\NEW.ZIP"), whole);
    EXPECT_EQ(file_base(), "NEW.ZIP      A new game\r\n");
    EXPECT_EQ(board_.list("C:\\IN"), delete_mode() ? Lines{} : (Lines{"B1.TIC", "NEW.ZIP"}));
  }

  TestBoard board_;
  Settings settings_ = basic_settings();
  bool mounted_ = false;
};

// The file arrives in pieces after its TIC: while the writer has it open,
// run after run leaves it where it is, unpublished, and says why; once it
// is done, the next run publishes it whole.
TEST_P(ArrivingFiles, AFileStillBeingWrittenIsNotPublished) {
  write_tic();
  SlowWriter writer(board_.host("C:\\IN\\NEW.ZIP"), {std::string(3000, 'a'), std::string(5000, 'b')});
  const Lines kept = whole_log(settings_.file_mode,
                               Lines{"hh:mm:ss  ?? NEW.ZIP is still being written; NEW.ZIP and " + kTic +
                                     " stay in the inbound directory."},
                               {});
  for (int round = 0; round < 2; ++round) {
    EXPECT_EQ(run().exit_code, 0);
    EXPECT_EQ(last_log(), kept);
    EXPECT_EQ(board_.list("C:\\IN"), (Lines{"B1.TIC", "NEW.ZIP"}));
    EXPECT_TRUE(board_.list("C:\\FILES\\GAMES").empty());
    if (round == 0) writer.next();
  }
  ASSERT_TRUE(writer.finish());
  EXPECT_EQ(run().exit_code, 0);
  expect_published(std::string(3000, 'a') + std::string(5000, 'b'));
}

// The TIC itself arrives in pieces: it stays .TIC, uncounted, until the
// writer is done, and is never set aside as .BAD.
TEST_P(ArrivingFiles, ATicStillBeingWrittenStaysATic) {
  board_.write_file("C:\\IN\\NEW.ZIP", "the game");
  std::vector<std::string> lines = tic_lines();
  SlowWriter writer(board_.host("C:\\IN\\B1.TIC"), {lines[0] + lines[1], lines[2], lines[3] + lines[4] + lines[5] + lines[6]});
  const Lines kept = whole_log(settings_.file_mode,
                               Lines{"hh:mm:ss  ?? " + kTic + " is still being written; it stays for the next run."},
                               {});
  for (int round = 0; round < 2; ++round) {
    EXPECT_EQ(run().exit_code, 0);
    EXPECT_EQ(last_log(), kept);
    EXPECT_EQ(board_.list("C:\\IN"), (Lines{"B1.TIC", "NEW.ZIP"}));
    if (round == 0) writer.next();
  }
  ASSERT_TRUE(writer.finish());
  EXPECT_EQ(run().exit_code, 0);
  expect_published("the game");
}

// A file written under another name and renamed into place once closed,
// as binkd does, is taken by the run that follows at once.
TEST_P(ArrivingFiles, AFileRenamedIntoPlaceIsTakenAtOnce) {
  write_tic();
  board_.make_dirs("C:\\TEMPIN");
  SlowWriter writer(board_.host("C:\\TEMPIN\\NEW.PART"), {"the ", "game"}, board_.host("C:\\IN\\NEW.ZIP"));
  writer.next();
  ASSERT_TRUE(writer.finish());
  EXPECT_EQ(run().exit_code, 0);
  expect_published("the game");
}

// A change seen after the import (here the file base's stand-in appends
// to the file once rafile has imported it) takes back the copy and the
// file-base entry: nothing of the changed file stays published.
TEST_P(ArrivingFiles, AFileChangedAfterItsImportIsTakenBack) {
  write_tic();
  board_.write_file("C:\\IN\\NEW.ZIP", "first part");
  const std::string bin = std::string(DROMLEX_BIN_DIR);
  board_.write_lines("C:\\BBS\\RAFILE.BAT", {"@echo off", "B:\\rafile %1 %2 %3 %4", "echo more>>C:\\IN\\NEW.ZIP"});
  const std::map<std::string, std::string> env = {{"DOS_DRIVES", board_.dos_drives() + ";B=" + bin}};
  EXPECT_EQ(board_.run("dromlex", {"C:\\BBS\\RUN.LOG"}, "C:\\BBS", env).exit_code, 0);
  EXPECT_EQ(last_log(), whole_log(settings_.file_mode,
                                  Lines{"              File:  NEW.ZIP", "              Size:  10 ",
                                        "              Desc:  A new game", "              From:  2:2/0",
                                        "hh:mm:ss  !! Processed files are -not- being scanned for viruses!",
                                        std::string("hh:mm:ss  %% ") + (delete_mode() ? "Moving" : "Copying") +
                                            " NEW.ZIP to C:\\FILES\\GAMES.",
                                        "hh:mm:ss  $$ Importing NEW.ZIP to your RemoteAccess filebase.",
                                        "hh:mm:ss  ?? NEW.ZIP changed after it was placed; its copy in "
                                        "C:\\FILES\\GAMES and its file-base entry were taken back; NEW.ZIP and " +
                                            kTic + " stay in the inbound directory."},
                                  {1, 0, 0, 0, 0, 0}));
  EXPECT_TRUE(board_.list("C:\\FILES\\GAMES").empty());
  EXPECT_EQ(file_base(), "");
  std::filesystem::remove(board_.host("C:\\BBS\\RAFILE.BAT"));
  EXPECT_EQ(run().exit_code, 0);
  expect_published("first partmore\r\nmore\r\n");
}

INSTANTIATE_TEST_SUITE_P(ModesAndFileSystems, ArrivingFiles,
                         ::testing::Combine(::testing::Values("DELETE", "COPY"), ::testing::Bool()),
                         [](const auto& param_info) {
                           return std::string(std::get<0>(param_info.param)) +
                                  (std::get<1>(param_info.param) ? "_AreasOnTmpfs" : "_AreasBesideInbound");
                         });

void age(const std::string& path) {
  const timespec hour_ago[2] = {{time(nullptr) - 3600, 0}, {time(nullptr) - 3600, 0}};
  ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), hour_ago, 0), 0);
}

// Where no lease can be had (a run as the board's user on files a writer of
// another user makes), a change within the last seconds counts as a writer:
// the file waits while it is written and just after, and is taken once it
// has been quiet.
TEST(ArrivingWithoutLease, ARecentChangeWaitsAndAQuietFileIsTaken) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to run as another user";
  const uid_t user = 65534;
  TestBoard board;
  for (const char* dir : {"C:\\BBS", "C:\\IN", "C:\\FILES\\GAMES"}) board.make_dirs(dir);
  Settings settings = basic_settings();
  board.write_config("C:\\BBS", settings, {{"GAMES", "", "", "C:\\FILES\\GAMES"}});
  board.write_lines("C:\\IN\\B1.TIC", {"File NEW.ZIP", "Desc A game", "Area GAMES", "Crc 1", "Origin 2:2/0",
                                       "From 2:2/0", "Path 2:2/0"});
  ASSERT_EQ(chmod(board.root().c_str(), 0755), 0);
  for (const auto& entry : std::filesystem::recursive_directory_iterator(board.host("C:\\"))) {
    ASSERT_EQ(lchown(entry.path().c_str(), user, user), 0);
  }
  ASSERT_EQ(lchown(board.host("C:\\").c_str(), user, user), 0);
  age(board.host("C:\\IN\\B1.TIC"));
  auto run_as_user = [&] {
    return board.run_binary("/usr/bin/setpriv",
                            {"--reuid=65534", "--regid=65534", "--clear-groups",
                             std::string(DROMLEX_BIN_DIR) + "/dromlex", "C:\\BBS\\RUN.LOG"},
                            "C:\\BBS")
        .exit_code;
  };
  const std::string waits =
      "hh:mm:ss  ?? NEW.ZIP is still being written; NEW.ZIP and B1      .TIC stay in the inbound directory.";
  SlowWriter writer(board.host("C:\\IN\\NEW.ZIP"), {"the ", "game"});  // a file of root's
  EXPECT_EQ(run_as_user(), 0);
  ASSERT_TRUE(writer.finish());
  EXPECT_EQ(run_as_user(), 0);  // closed, but changed a moment ago
  Lines both = mask_times(board.read_lines("C:\\BBS\\RUN.LOG"));
  EXPECT_EQ(std::count(both.begin(), both.end(), waits), 2);
  EXPECT_FALSE(board.exists("C:\\FILES\\GAMES\\NEW.ZIP"));
  age(board.host("C:\\IN\\NEW.ZIP"));
  EXPECT_EQ(run_as_user(), 0);
  EXPECT_EQ(board.read_file("C:\\FILES\\GAMES\\NEW.ZIP"), "the game");
}

// In DELETE mode the placed files (links or copies) and their directory
// entries are put on the disk, one sync of each file system, before the
// inbound originals go, as strace sees the run; with the areas on another
// file system, both are synced.
TEST(PlacedFileSync, IsOnTheDiskBeforeTheOriginalGoes) {
  if (std::system("strace -V >/dev/null 2>&1") != 0) GTEST_SKIP() << "no strace";
  TestBoard board;
  for (const char* dir : {"C:\\BBS", "C:\\IN", "C:\\FILES\\GAMES"}) board.make_dirs(dir);
  Settings settings = basic_settings();
  settings.file_mode = "DELETE";
  board.write_config("C:\\BBS", settings, {{"GAMES", "", "", "C:\\FILES\\GAMES"}});
  for (const char* name : {"ONE", "TWO"}) {  // FileMgr TICs: their names begin with neither T nor A
    board.write_file(std::string("C:\\IN\\") + name + ".ZIP", "the game");
    board.write_lines(std::string("C:\\IN\\B") + name + ".TIC",
                      {std::string("File ") + name + ".ZIP", "Desc A game", "Area GAMES", "Crc 1", "Origin 2:2/0",
                       "From 2:2/0", "Path 2:2/0"});
  }
  const std::string trace = board.root() + "/trace";
  TestBoard::Result result = board.run_binary(
      "/usr/bin/strace", {"-f", "-y", "-o", trace, "-E", "ASAN_OPTIONS=detect_leaks=0", "-e",
                          "trace=syncfs,fsync,unlink,unlinkat",
                          std::string(DROMLEX_BIN_DIR) + "/dromlex", "C:\\BBS\\RUN.LOG"},
      "C:\\BBS");
  ASSERT_EQ(result.exit_code, 0) << result.err;
  std::ifstream in(trace);
  std::stringstream text;
  text << in.rdbuf();
  const std::vector<std::string> calls = split_lines(text.str(), "\n");
  auto first = [&](const std::string& call, const std::string& path) {
    for (std::size_t i = 0; i < calls.size(); ++i) {
      const bool named = calls[i].find("<" + path + ">") != std::string::npos ||
                         calls[i].find("\"" + path + "\"") != std::string::npos;
      if (named && calls[i].find(" " + call + "(") != std::string::npos) return i;
    }
    return calls.size();
  };
  std::size_t syncs = 0;
  for (const std::string& call : calls) syncs += call.find(" syncfs(") != std::string::npos;
  EXPECT_EQ(syncs, 1u) << text.str();  // one for the run, not one per file
  const std::size_t synced = first("syncfs", board.host("C:\\FILES\\GAMES\\ONE.ZIP"));
  for (const char* name : {"ONE.ZIP", "TWO.ZIP", "BONE.TIC", "BTWO.TIC"}) {
    const std::size_t removed = std::min(first("unlink", board.host(std::string("C:\\IN\\") + name)),
                                         first("unlinkat", board.host(std::string("C:\\IN\\") + name)));
    ASSERT_LT(removed, calls.size()) << name << " was not removed";
    EXPECT_LT(synced, removed) << name;
  }
}

}  // namespace
}  // namespace dromlex::testing
