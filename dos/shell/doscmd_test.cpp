// The doscmd program: one line with /C, or the prompt until EXIT.

#include <fcntl.h>
#include <unistd.h>

#include "dos/programs/host_process.h"
#include "dos/shell/interpreter_testing.h"

namespace dromlex {
namespace {

struct Doscmd {
  std::string output;
  int exit_code = -1;
};

// Starts the built program with its drives set through env and c/BBS as working directory, which
// makes C:\BBS current. Standard input is a file, empty by default, so nothing waits for a
// terminal.
Doscmd run_doscmd(const Board& board, std::vector<std::string> args, const std::string& input = "") {
  board.write("input.txt", input);
  int in = open(board.file("input.txt").c_str(), O_RDONLY | O_CLOEXEC);
  std::string drives = "DOS_DRIVES=" + board.drives();
  HostCommand command;
  command.argv = {"/usr/bin/env", drives, std::string(DROMLEX_BIN_DIR) + "/doscmd"};
  command.argv.insert(command.argv.end(), args.begin(), args.end());
  command.cwd = board.file("c/BBS");
  command.stdin_fd = in;
  Doscmd result;
  command.capture = &result.output;
  HostResult ran = run_host_command(command);
  close(in);
  EXPECT_TRUE(ran.started);
  result.exit_code = ran.exit_code;
  return result;
}

TEST(Doscmd, RunsOneLineAndExitsWithItsErrorlevel) {
  Board board;
  board.write_script("c/BBS/seven", "exit 7");
  Doscmd cd = run_doscmd(board, {"/C", "cd"});
  EXPECT_EQ(cd.output, "C:\\BBS\r\n");
  EXPECT_EQ(cd.exit_code, 0);
  EXPECT_EQ(run_doscmd(board, {"/c", "seven"}).exit_code, 7);
  // The arguments join to "echo 5 >virus.cap"; the blank before the redirection stays in the
  // output, hence "5 " in the file.
  EXPECT_EQ(run_doscmd(board, {"/C", "echo", "5", ">virus.cap"}).exit_code, 0);
  EXPECT_EQ(board.read("c/BBS/VIRUS.CAP"), "5 \r\n");
  // C:\NOPE does not exist, so the capture cannot be created.
  EXPECT_EQ(run_doscmd(board, {"/C", "echo x >C:\\NOPE\\x.cap"}).exit_code, 1);
}

TEST(Doscmd, PromptsUntilExit) {
  Board board;
  Doscmd session = run_doscmd(board, {}, "cd ..\r\nD:\r\nexit\r\necho never\r\n");
  EXPECT_EQ(session.output, "\r\nC:\\BBS>\r\nC:\\>\r\nD:\\>");
  EXPECT_EQ(session.exit_code, 0);
  // Without EXIT the end of input closes the session, after one more prompt.
  EXPECT_EQ(run_doscmd(board, {}, "cd\n").output, "\r\nC:\\BBS>C:\\BBS\r\n\r\nC:\\BBS>");
}

}  // namespace
}  // namespace dromlex
