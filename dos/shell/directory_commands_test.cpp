/*
 * Runs command lines through the fixture's interpreter and checks the current directory, the
 * console text and the host files of the temporary board. A test starts in C:\BBS, and where it
 * runs several lines they share one file system, so their order matters.
 */
#include "dos/shell/directory_commands.h"

#include "dos/shell/interpreter_testing.h"

namespace dromlex {
namespace {

TEST_F(InterpreterTest, DirectoryCommandsMoveThroughDrivesAndDirectories) {
  struct Step {
    const char* line;
    const char* current;  // fs.current_directory() afterwards
    const char* console;
  } steps[] = {
      {"md wrk", "C:\\BBS", ""},
      {"cd wrk", "C:\\BBS\\WRK", ""},
      {"cd..", "C:\\BBS", ""},
      {"cd\\", "C:\\", ""},
      {"cd bbs\\WRK", "C:\\BBS\\WRK", ""},
      {"cd \\", "C:\\", ""},
      {"cd", "C:\\", "C:\\\r\n"},
      {"D:", "D:\\", ""},
      {"cd files\\games", "D:\\FILES\\GAMES", ""},
      {"C:", "C:\\", ""},
      {"cd D:", "C:\\", "D:\\FILES\\GAMES\r\n"},
      {"cd C:\\BBS", "C:\\BBS", ""},
      {"cd D:\\FILES", "C:\\BBS", ""},
      {"cd nowhere", "C:\\BBS", "Invalid directory\r\n"},
      {"X:", "C:\\BBS", "Invalid drive specification\r\n"},
      {"cd X:\\", "C:\\BBS", "Invalid drive specification\r\n"},
      {"md wrk", "C:\\BBS", "Unable to create directory\r\n"},
      {"md nowhere\\wrk", "C:\\BBS", "Unable to create directory\r\n"},
      {"rd wrk", "C:\\BBS", ""},
      {"rd wrk", "C:\\BBS", "Invalid path, not directory,\r\nor directory not empty\r\n"},
      {"rd \\FD", "C:\\BBS", "Invalid path, not directory,\r\nor directory not empty\r\n"},
      {"rd .", "C:\\BBS", "Attempt to remove current directory - .\r\n"},
  };
  // The second "rd wrk" fails because the first removed the directory. take() empties the console,
  // so a row sees its own output alone.
  for (const Step& step : steps) {
    EXPECT_TRUE(run(step.line)) << step.line;
    EXPECT_EQ(fs.current_directory(), step.current) << step.line;
    EXPECT_EQ(console.take(), step.console) << step.line;
  }
  // "cd D:\FILES" moved drive D up from D:\FILES\GAMES while C stayed current.
  EXPECT_EQ(fs.current_directory_on('D'), "D:\\FILES");
  EXPECT_FALSE(board.exists("c/BBS/WRK"));
  // RD refused this one because it still holds IN.
  EXPECT_TRUE(board.exists("c/FD"));
}

TEST_F(InterpreterTest, CdWritesTheCurrentDirectoryIntoTheCapture) {
  ASSERT_TRUE(run("cd >dir.cap"));
  EXPECT_EQ(board.read("c/BBS/DIR.CAP"), "C:\\BBS\r\n");
  ASSERT_TRUE(run("D:"));
  ASSERT_TRUE(run("cd files"));
  ASSERT_TRUE(run("cd >file.cap"));
  EXPECT_EQ(board.read("d/FILES/FILE.CAP"), "D:\\FILES\r\n");
  // Captured output must not reach the console as well.
  EXPECT_EQ(console.take(), "");
}

TEST_F(InterpreterTest, MdCreatesUpperCaseNames) {
  ASSERT_TRUE(run("md wrk"));
  // WRK is the only entry, so no lower-case twin was created beside it.
  EXPECT_EQ(board.names("c/BBS"), (std::vector<std::string>{"WRK"}));
}

}  // namespace
}  // namespace dromlex
