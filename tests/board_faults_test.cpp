// What a sysop sees on boards that a mailer, another program or the sysop
// changed under dromlex: a moved area, TICs gone or that are directories,
// files of a thousand million bytes and more, listings made by the board's
// utilities, and a run started as root on a board of another user.

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/kit/expected_log.h"
#include "tests/kit/test_board.h"

namespace dromlex::testing {
namespace {

class BoardFaults : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* dir : {"C:\\BBS", "C:\\IN", "C:\\FILES\\A"}) board_.make_dirs(dir);
  }
  void add_tic(const std::string& tic, const std::string& file, const std::string& replaces = "") {
    Lines lines = {"File " + file};
    if (!replaces.empty()) lines.push_back("Replaces " + replaces);
    lines.insert(lines.end(), {"Desc A file", "Area GAMES", "Crc 1A2B3C4D", "Origin 2:2/0", "From 2:2/0",
                               "Path 2:2/0 1703246400"});
    board_.write_lines("C:\\IN\\" + tic, lines);
  }
  TestBoard::Result run(const std::map<std::string, std::string>& env = {}) {
    board_.write_config("C:\\BBS", settings_, areas_);
    return board_.run("dromlex", {"C:\\BBS\\RUN.LOG"}, "C:\\BBS", env);
  }
  Lines log() {
    Lines lines = mask_times(board_.read_lines("C:\\BBS\\RUN.LOG"));
    std::filesystem::remove(board_.host("C:\\BBS\\RUN.LOG"));
    return lines;
  }
  bool logged(const Lines& lines, const std::string& text) {
    return std::find(lines.begin(), lines.end(), text) != lines.end();
  }
  std::string file_base(const std::string& area) const { return board_.run("rafile", {"list", area}, "C:\\BBS").out; }

  TestBoard board_;
  Settings settings_ = basic_settings();
  std::vector<AreaEntry> areas_ = {{"GAMES", "1", "", "C:\\FILES\\A"}};
};

// The area moved from FILES\A to FILES\A2, and a new FILES\A holds someone
// else's file of the old release's name: the replaced release goes from
// the directory dromlex checked, the other file stays.
TEST_F(BoardFaults, AKillRemovesOnlyTheFileInTheAreaDirectoryChecked) {
  settings_.remove_replaced = "Y";
  board_.write_file("C:\\FILES\\A\\OLD.ZIP", "old release");
  board_.write_lines("C:\\FILES\\A\\WRK.BBS", {"OLD.ZIP Old release"});
  ASSERT_EQ(board_.run("rafile", {"import", "1", "C:\\FILES\\A\\WRK.BBS"}, "C:\\BBS").exit_code, 0);
  std::filesystem::remove(board_.host("C:\\FILES\\A\\WRK.BBS"));
  std::filesystem::rename(board_.host("C:\\FILES\\A"), board_.host("C:\\FILES\\A2"));
  board_.write_file("C:\\FILES\\A\\OLD.ZIP", "someone else's");
  areas_ = {{"GAMES", "1", "", "C:\\FILES\\A2"}};
  board_.write_file("C:\\IN\\NEW.ZIP", "new release");
  add_tic("B1.TIC", "NEW.ZIP", "OLD.ZIP");
  EXPECT_EQ(run().exit_code, 0);
  EXPECT_TRUE(logged(log(), "hh:mm:ss  $$ Killing file OLD.ZIP using Rafile.Exe."));
  EXPECT_FALSE(board_.exists("C:\\FILES\\A2\\OLD.ZIP"));
  EXPECT_EQ(board_.read_file("C:\\FILES\\A\\OLD.ZIP"), "someone else's");
  EXPECT_EQ(file_base("1"), "NEW.ZIP      A file\r\n");
}

// A TIC another program removed during the run, and a directory named like
// a TIC, count nothing and set nothing aside, run after run.
TEST_F(BoardFaults, VanishedTicsAndDirectoriesCountNothing) {
  settings_.log_level = "0";
  board_.write_lines("C:\\BBS\\RAFILE.BAT", {"@echo off", "del C:\\IN\\B2.TIC"});
  board_.write_file("C:\\IN\\ONE.ZIP", "one");
  add_tic("B1.TIC", "ONE.ZIP");
  add_tic("B2.TIC", "ONE.ZIP");
  board_.make_dirs("C:\\IN\\X.TIC");
  const std::string directory = "hh:mm:ss  ?? X       .TIC is a directory, not a TIC; it is left alone.";
  for (int round = 0; round < 2; ++round) {
    EXPECT_EQ(run().exit_code, 0);
    EXPECT_EQ(log(), whole_log("COPY", {not_scanned_line(), directory}, {1, 0, 0, 0, 1, 3}));
  }
  EXPECT_TRUE(board_.exists("C:\\IN\\X.TIC"));
  EXPECT_FALSE(board_.exists("C:\\IN\\B2.BAD"));
}

// A file of a thousand million bytes or more is logged and counted with
// its size, in both listing styles (a sparse file: no byte is written).
TEST_F(BoardFaults, SizesOfAThousandMillionBytesAndMoreAreRead) {
  settings_.file_mode = "DELETE";
  areas_ = {{"GAMES", "", "", "C:\\FILES\\A"}};
  for (const char* version : {"6", "5"}) {
    SCOPED_TRACE(version);
    const long size = 12'345'678'901;
    std::filesystem::resize_file(
        (std::ofstream(board_.host("C:\\IN\\BIG.ZIP")), board_.host("C:\\IN\\BIG.ZIP")), size);
    add_tic("B1.TIC", "BIG.ZIP");
    EXPECT_EQ(run({{"DOS_VERSION", version}}).exit_code, 0);
    EXPECT_EQ(log(), whole_log("DELETE",
                               tic_opening("B1      .TIC", "BIG.ZIP", size, "A file") +
                                   Lines{not_scanned_line(), "hh:mm:ss  %% Moving BIG.ZIP to C:\\FILES\\A."},
                               {1, 0, 0, 0, 1, size}));
    EXPECT_EQ(std::filesystem::file_size(board_.host("C:\\FILES\\A\\BIG.ZIP")), static_cast<std::uintmax_t>(size));
    std::filesystem::remove(board_.host("C:\\FILES\\A\\BIG.ZIP"));
  }
}

// A utility that lists the file base into FILES.BBS: a listing that cannot
// be made (no file base yet) leaves the old one and puts no message in it;
// one that can replaces it.
TEST_F(BoardFaults, ListingsCarryNoMessagesAndAFailedOneKeepsTheOld) {
  settings_.log_level = "0";
  settings_.ext1_enabled = "Y";
  settings_.ext1_path = "C:\\BBS";
  settings_.ext1_name = "FILESBBS.BAT";
  board_.write_lines("C:\\BBS\\FILESBBS.BAT", {"@echo off", "rafile list 1 >C:\\FILES\\A\\FILES.BBS"});
  board_.write_file("C:\\FILES\\A\\FILES.BBS", "OLD.ZIP      The old listing\r\n");
  EXPECT_EQ(run().exit_code, 0);
  EXPECT_EQ(board_.read_file("C:\\FILES\\A\\FILES.BBS"), "OLD.ZIP      The old listing\r\n");
  board_.write_file("C:\\IN\\NEW.ZIP", "new");
  add_tic("B1.TIC", "NEW.ZIP");
  EXPECT_EQ(run().exit_code, 0);
  EXPECT_EQ(board_.read_file("C:\\FILES\\A\\FILES.BBS"), "NEW.ZIP      A file\r\n");
}

// Root on a board of another user runs as that user: what the run creates
// is theirs, and their own next run goes on with it.
TEST_F(BoardFaults, ARootRunOnAnotherUsersBoardLeavesTheirFiles) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root";
  const uid_t nobody = 65534;
  ASSERT_EQ(chmod(board_.root().c_str(), 0755), 0);
  board_.write_file("C:\\IN\\NEW.ZIP", "new");
  add_tic("B1.TIC", "NEW.ZIP");
  board_.write_config("C:\\BBS", settings_, areas_);
  for (const auto& entry : std::filesystem::recursive_directory_iterator(board_.host("C:\\"))) {
    ASSERT_EQ(lchown(entry.path().c_str(), nobody, nobody), 0);
  }
  ASSERT_EQ(lchown(board_.host("C:\\").c_str(), nobody, nobody), 0);
  EXPECT_EQ(run().exit_code, 0);
  for (const char* made : {"C:\\BBS\\RUN.LOG", "C:\\BBS\\FILEBASE.DB", "C:\\FILES\\A\\NEW.ZIP"}) {
    struct stat st{};
    ASSERT_EQ(stat(board_.host(made).c_str(), &st), 0) << made;
    EXPECT_EQ(st.st_uid, nobody) << made;
    EXPECT_EQ(st.st_gid, nobody) << made;
  }
  board_.write_file("C:\\IN\\TWO.ZIP", "two");
  add_tic("B2.TIC", "TWO.ZIP");
  lchown(board_.host("C:\\IN\\TWO.ZIP").c_str(), nobody, nobody);
  lchown(board_.host("C:\\IN\\B2.TIC").c_str(), nobody, nobody);
  TestBoard::Result as_user = board_.run_binary(
      "/usr/bin/setpriv", {"--reuid=65534", "--regid=65534", "--clear-groups", std::string(DROMLEX_BIN_DIR) + "/dromlex",
                           "C:\\BBS\\RUN.LOG"},
      "C:\\BBS");
  EXPECT_EQ(as_user.exit_code, 0) << as_user.err;
  EXPECT_EQ(file_base("1"), "NEW.ZIP      A file\r\nTWO.ZIP      A file\r\n");
}

}  // namespace
}  // namespace dromlex::testing
