/*
 * Runs COPY lines through the interpreter against a board of host directories, then checks the
 * files, the captured output and the console. Count lines are expected in the redirection file and
 * error messages on the console, even when output is redirected. The tests cover the default
 * target, renaming, and failures that must not touch an existing file.
 */
#include "dos/shell/copy_command.h"

#include <sys/stat.h>
#include <utime.h>

#include "dos/shell/interpreter_testing.h"

namespace dromlex {
namespace {

TEST_F(InterpreterTest, CopyWithOneArgumentCopiesIntoTheCurrentDirectory) {
  board.write("c/FD/IN/FILE.ZIP", "archive bytes");
  // A time far in the past, so that a copy stamped with the current time would fail the st_mtime
  // check below.
  utimbuf old_time{1000000000, 1000000000};
  ASSERT_EQ(utime(board.file("c/FD/IN/FILE.ZIP").c_str(), &old_time), 0);
  ASSERT_TRUE(run("D:"));
  ASSERT_TRUE(run("cd \\FILES\\GAMES"));
  ASSERT_TRUE(run("copy C:\\FD\\IN\\FILE.ZIP >quiet.cap"));
  EXPECT_EQ(board.read("d/FILES/GAMES/FILE.ZIP"), "archive bytes");
  EXPECT_EQ(board.read("d/FILES/GAMES/QUIET.CAP"), "        1 file(s) copied\r\n");
  EXPECT_EQ(console.take(), "");
  struct stat st{};
  ASSERT_EQ(stat(board.file("d/FILES/GAMES/FILE.ZIP").c_str(), &st), 0);
  EXPECT_EQ(st.st_mtime, 1000000000);
  EXPECT_EQ(board.names("d/FILES/GAMES"), (std::vector<std::string>{"FILE.ZIP", "QUIET.CAP"}));
}

TEST_F(InterpreterTest, CopyFindsNamesWithoutCaseAndReplacesTheTarget) {
  board.write("c/FD/IN/WRK/file_id.diz", "new description");
  board.write("c/FD/IN/FILE_ID.DIZ", "old");
  ASSERT_TRUE(run("cd \\FD\\IN"));
  // The host file is stored in lower case and typed in mixed case, yet it must replace the
  // upper-case target.
  ASSERT_TRUE(run("copy C:\\FD\\IN\\Wrk\\File_Id.Diz >file.cap"));
  EXPECT_EQ(board.read("c/FD/IN/FILE_ID.DIZ"), "new description");
  EXPECT_EQ(board.read("c/FD/IN/FILE.CAP"), "        1 file(s) copied\r\n");
  ASSERT_TRUE(run("copy FILE_ID.DIZ \\BBS\\renamed.txt >file.cap"));
  EXPECT_EQ(board.read("c/BBS/RENAMED.TXT"), "new description");
  // The target pattern keeps the base name and changes the extension: FILE_ID.DIZ arrives as
  // FILE_ID.OLD.
  ASSERT_TRUE(run("copy wrk\\*.diz \\BBS\\*.old >file.cap"));
  EXPECT_EQ(board.read("c/BBS/FILE_ID.OLD"), "new description");
}

TEST_F(InterpreterTest, CopyFailuresReportZeroFilesAndKeepTheTarget) {
  board.write("c/BBS/FILE.ZIP", "keep me");
  ASSERT_TRUE(run("copy C:\\FD\\IN\\NOPE.ZIP >quiet.cap"));
  EXPECT_EQ(console.take(), "File not found - C:\\FD\\IN\\NOPE.ZIP\r\n");
  EXPECT_EQ(board.read("c/BBS/QUIET.CAP"), "        0 file(s) copied\r\n");
  // Without a target the copy goes to the current directory, which already holds the source.
  ASSERT_TRUE(run("copy FILE.ZIP >quiet.cap"));
  EXPECT_EQ(console.take(), "File cannot be copied onto itself\r\n");
  EXPECT_EQ(board.read("c/BBS/QUIET.CAP"), "        0 file(s) copied\r\n");
  // The same file again, now with source and target spelled differently.
  ASSERT_TRUE(run("copy \\BBS\\file.zip C:\\BBS >quiet.cap"));
  EXPECT_EQ(console.take(), "File cannot be copied onto itself\r\n");
  EXPECT_EQ(board.read("c/BBS/FILE.ZIP"), "keep me");
  EXPECT_EQ(board.names("c/BBS"), (std::vector<std::string>{"FILE.ZIP", "QUIET.CAP"}));
}

}  // namespace
}  // namespace dromlex
