/*
 * Runs DEL lines through the interpreter, with answers coming from pipes, a file or no input at
 * all. Each test compares the remaining directory entries, and the captured dialogue or console
 * messages where they matter.
 */
#include "dos/shell/delete_command.h"

#include "dos/shell/interpreter_testing.h"

namespace dromlex {
namespace {

TEST_F(InterpreterTest, DeleteAllAnsweredThroughAPipeDeletesOnlyInTheNamedDirectory) {
  board.write("c/FD/IN/A.TIC", "");
  board.write("c/FD/IN/FILE.ZIP", "");
  board.write("c/FD/IN/WRK/X.TXT", "");
  board.write("c/FD/IN/WRK/Y", "");
  board.write("c/FD/IN/WRK/SUB/Z.TXT", "");
  ASSERT_TRUE(run("cd \\FD\\IN"));
  // No blank stands before the pipe, so the echoed answer below is exactly "y".
  ASSERT_TRUE(run("echo y|del C:\\FD\\IN\\wrk\\*.* >dt.cap"));
  // Only files go: the subdirectory survives a deletion of everything.
  EXPECT_EQ(board.names("c/FD/IN/WRK"), (std::vector<std::string>{"SUB"}));
  EXPECT_EQ(board.names("c/FD/IN"), (std::vector<std::string>{"A.TIC", "DT.CAP", "FILE.ZIP", "WRK"}));
  EXPECT_EQ(board.read("c/FD/IN/DT.CAP"),
            "All files in directory will be deleted!\r\nAre you sure (Y/N)?y\r\n");
  EXPECT_EQ(console.take(), "");
}

TEST_F(InterpreterTest, DeleteAllInTheCurrentDirectoryTakesItsOwnCaptureAlong) {
  board.write("c/FD/IN/A.TIC", "");
  board.write("c/FD/IN/WRK/X.TXT", "");
  ASSERT_TRUE(run("cd \\FD\\IN\\WRK"));
  // The capture lies in the directory being emptied, so it is deleted with the other files.
  ASSERT_TRUE(run("echo y | del *.* >del.cap"));
  EXPECT_EQ(board.names("c/FD/IN/WRK"), (std::vector<std::string>{}));
  ASSERT_TRUE(run("cd.."));
  // Removing the directory works only if nothing, the capture included, was left in it.
  ASSERT_TRUE(run("rd wrk"));
  EXPECT_EQ(board.names("c/FD/IN"), (std::vector<std::string>{"A.TIC"}));
}

TEST_F(InterpreterTest, DeleteAllKeepsEverythingUnlessTheAnswerIsYes) {
  board.write("c/BBS/A.TXT", "");
  // The three lines try a wrong word, an empty line and an N after blanks; the first two must
  // bring the question again.
  board.write("c/BBS/ANSWERS", "  maybe\r\n\r\n  n\r\n");
  struct Case {
    const char* line;
    const char* output;
  } cases[] = {
      {"echo n | del *.* >..\\del.cap", "Are you sure (Y/N)?n \r\n"},
      {"del *.* >..\\del.cap", "Are you sure (Y/N)?\r\n"},
      {"del . <answers >..\\del.cap",
       "Are you sure (Y/N)?  maybe\r\nAre you sure (Y/N)?\r\nAre you sure (Y/N)?  n\r\n"},
  };
  // The captures go to the parent directory, so the listing of BBS stays the same in every case.
  // In the first case the blank before the pipe belongs to the echoed answer, hence "n " in the
  // expected text.
  for (const Case& c : cases) {
    ASSERT_TRUE(run(c.line)) << c.line;
    EXPECT_EQ(board.read("c/DEL.CAP"), std::string("All files in directory will be deleted!\r\n") + c.output)
        << c.line;
    EXPECT_EQ(board.names("c/BBS"), (std::vector<std::string>{"A.TXT", "ANSWERS"})) << c.line;
  }
  EXPECT_EQ(console.take(), "");
}

TEST_F(InterpreterTest, DeleteOneFileAndMissingPlaces) {
  board.write("c/FD/IN/TICFILE.DAT", "");
  board.write("c/FD/IN/KEEP.TIC", "");
  ASSERT_TRUE(run("cd \\FD\\IN"));
  ASSERT_TRUE(run("del ticfile.dat"));
  EXPECT_EQ(board.names("c/FD/IN"), (std::vector<std::string>{"KEEP.TIC"}));
  ASSERT_TRUE(run("del ticfile.dat"));
  EXPECT_EQ(console.take(), "File not found\r\n");
  // WRK does not exist here. The command must fail before it uses the piped "y", and KEEP.TIC in
  // the current directory must survive.
  ASSERT_TRUE(run("echo y|del C:\\FD\\IN\\wrk\\*.* >dt.cap"));
  EXPECT_EQ(console.take(), "Path not found\r\n");
  EXPECT_EQ(board.names("c/FD/IN"), (std::vector<std::string>{"DT.CAP", "KEEP.TIC"}));
}

}  // namespace
}  // namespace dromlex
