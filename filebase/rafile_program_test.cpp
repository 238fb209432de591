// The rafile program itself: drives from DOS_DRIVES, the current directory
// from the host working directory, the arguments split at blanks as DOS does.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "dos/programs/host_process.h"
#include "filebase/rafile_testing.h"
#include "tests/kit/temp_dir.h"

namespace dromlex {
namespace {

class RafileProgramTest : public ::testing::Test {
 protected:
  void SetUp() override { setenv("DOS_DRIVES", ("C=" + board_.host("")).c_str(), 1); }
  void TearDown() override { unsetenv("DOS_DRIVES"); }

  // Runs the program in C:\BBS; returns its exit code, stdout and stderr together in `out`.
  int run(std::vector<std::string> args, std::string& out) {
    args.insert(args.begin(), std::string(DROMLEX_BIN_DIR) + "/rafile");
    out.clear();
    HostResult result =
        run_host_command({args, board_.host("BBS"), -1, -1, -1, &out, std::chrono::seconds(20)});
    EXPECT_TRUE(result.started);
    return result.exit_code;
  }

  RafileBoard board_;
};

TEST_F(RafileProgramTest, ImportsListsAndKillsAsAProgram) {
  board_.write("FILES/GAMES/GAME.ZIP", "game");
  board_.write("FILES/GAMES/WRK.BBS", "GAME.ZIP Great game\r\n");
  std::string out;
  // One host argument with a blank becomes two DOS arguments, joined again.
  EXPECT_EQ(run({"import", "12", "C:\\FILES\\GAMES\\WRK.BBS", "/UJohn Doe"}, out), 0) << out;
  EXPECT_EQ(out, "GAME.ZIP imported to area 12.\r\n");
  EXPECT_EQ(run({"list"}, out), 0);
  EXPECT_EQ(out, "; Area 12\r\nGAME.ZIP     Great game\r\n");
  EXPECT_EQ(run({"kill", "GAME.ZIP", "12"}, out), 0);
  EXPECT_FALSE(board_.exists("FILES/GAMES/GAME.ZIP"));
  EXPECT_EQ(run({"kill", "GAME.ZIP", "12"}, out), 1);
  EXPECT_EQ(out, "rafile: no file GAME.ZIP in area 12\r\n");
}

// A copy of the board (a staging copy, a restored backup) is a board of its
// own: a kill there, through its own drives, deletes in the copy and never
// in the original. And FILEBASE.DB alone, copied after the program ended,
// holds every import: nothing stays behind in its log.
TEST_F(RafileProgramTest, ACopiedBoardDeletesInItsOwnTreeAndTheBaseFileHoldsEverything) {
  board_.write("FILES/GAMES/GAME.ZIP", "game");
  board_.write("FILES/GAMES/WRK.BBS", "GAME.ZIP Great game\r\n");
  std::string out;
  ASSERT_EQ(run({"import", "12", "C:\\FILES\\GAMES\\WRK.BBS"}, out), 0) << out;
  TempDir copy;
  std::filesystem::copy(board_.host(""), copy.path(), std::filesystem::copy_options::recursive);
  std::filesystem::remove(copy.file("BBS/FILEBASE.DB-wal"));
  std::filesystem::remove(copy.file("BBS/FILEBASE.DB-shm"));
  setenv("DOS_DRIVES", ("C=" + copy.path()).c_str(), 1);
  std::string killed;
  HostResult result = run_host_command({{std::string(DROMLEX_BIN_DIR) + "/rafile", "kill", "GAME.ZIP", "12"},
                                        copy.file("BBS"), -1, -1, -1, &killed, std::chrono::seconds(20)});
  EXPECT_EQ(result.exit_code, 0) << killed;
  EXPECT_FALSE(copy.exists("FILES/GAMES/GAME.ZIP"));
  EXPECT_TRUE(board_.exists("FILES/GAMES/GAME.ZIP"));
}

TEST_F(RafileProgramTest, OutsideTheDrivesItEndsWithAMessage) {
  setenv("DOS_DRIVES", ("C=" + board_.host("FILES")).c_str(), 1);
  std::string out;
  EXPECT_NE(run({"list"}, out), 0);
  EXPECT_EQ(out.rfind("rafile: ", 0), 0u) << out;
  // The usage needs no drive.
  EXPECT_EQ(run({"--help"}, out), 0);
  EXPECT_EQ(out.rfind("Usage: rafile", 0), 0u) << out;
}

}  // namespace
}  // namespace dromlex
