/*
 * Runs whole command lines through the interpreter and compares what reached the console, the
 * redirected files, the errorlevel and the current directory. All tests but the last share a
 * fixture whose `board` supplies the host directories behind the drives (C:\BBS is c/BBS) and
 * whose `console` records output. take() returns the record and clears it, so an expectation
 * covers only what was printed since the one before. The last test builds its own interpreter,
 * because it needs a console that hands the terminal over and a replaced standard input and
 * output.
 */
#include "dos/shell/command_interpreter.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>

#include "dos/shell/interpreter_testing.h"

namespace dromlex {
namespace {

TEST_F(InterpreterTest, HostProgramsGetArgumentsDirectoryAndStreams) {
  board.write_script("c/BBS/showargs", "echo \"$PWD|$#|$*\"; echo oops >&2; exit 3");
  board.write_script("c/BBS/upcase", "tr a-z A-Z");
  ASSERT_TRUE(run("cd \\FD"));
  ASSERT_TRUE(run("C:\\BBS\\SHOWARGS.EXE a  AB    .TIC"));
  // The count is 2 because "AB    .TIC" is joined to "AB.TIC" before the program starts. On the
  // console the script's "\n" appears as "\r\n"; in a redirected file, checked below, it stays
  // "\n".
  EXPECT_EQ(console.take(), board.file("c/FD") + "|2|a AB.TIC\r\noops\r\n");
  EXPECT_EQ(shell.errorlevel(), 3);
  ASSERT_TRUE(run("cd \\BBS"));
  // ">" carries standard output only; "oops" goes to standard error.
  ASSERT_TRUE(run("showargs x >out.cap"));
  EXPECT_EQ(board.read("c/BBS/OUT.CAP"), board.file("c/BBS") + "|1|x\n");
  ASSERT_TRUE(run("echo hello | upcase | upcase >up.cap"));
  // The blank before "|" belongs to ECHO's text, hence the one after HELLO.
  EXPECT_EQ(board.read("c/BBS/UP.CAP"), "HELLO \r\n");
  ASSERT_TRUE(run("upcase <out.cap >up.cap"));
  EXPECT_EQ(board.read("c/BBS/UP.CAP").substr(0, 1), "/");
  // Without "<" or a pipe the program finds no input to copy, and ">" still replaces the text of
  // the previous run.
  ASSERT_TRUE(run("upcase >up.cap"));
  EXPECT_EQ(board.read("c/BBS/UP.CAP"), "");
  EXPECT_EQ(console.take(), "");
}

TEST_F(InterpreterTest, UnknownCommandsAndUnusableRedirections) {
  shell.run_command("showargs");
  EXPECT_TRUE(run("frobnicate all"));
  EXPECT_EQ(console.take(), "Bad command or file name\r\nBad command or file name\r\n");
  // An output file that cannot be created makes the run return false, while an unknown command or
  // a missing input file prints its message and returns true.
  EXPECT_FALSE(run("echo x >C:\\NOPE\\x.cap"));
  EXPECT_EQ(console.take(), "File creation error\r\n");
  EXPECT_FALSE(run("echo x >"));
  EXPECT_EQ(console.take(), "File creation error\r\n");
  EXPECT_TRUE(run("type <nope.txt"));
  EXPECT_EQ(console.take(), "File not found\r\n");
  // The name is found and the execute bit is set, but the contents cannot be executed, so the
  // failure comes from starting the file, not from the search.
  board.write("c/BBS/NOEXEC.EXE", "not a program");
  chmod(board.file("c/BBS/NOEXEC.EXE").c_str(), 0755);
  EXPECT_FALSE(run("noexec"));
  EXPECT_EQ(console.take(), "EXEC failure\r\n");
}

TEST_F(InterpreterTest, InProcessProgramRunsInsteadOfItsFile) {
  board.write_script("bin/rafile", "touch started; exit 9");
  std::vector<std::string> seen_args;
  std::string seen_dir;
  shell.register_in_process("RAFILE", board.file("bin/rafile"), [&](InProcessCall& call) {
    seen_args = call.args;
    seen_dir = call.fs.current_directory();
    // The program moves to another directory and drive on purpose: the checks after the call
    // expect both C:\BBS and D's own directory to be as before.
    call.fs.change_directory("D:\\FILES");
    call.fs.set_current_drive('D');
    call.output = "imported\r\n";
    call.error_output = "warning\r\n";
    return 4;
  });
  ASSERT_TRUE(run("rafile import 12 D:\\FILES\\GAMES\\WRK.BBS  /UJohn Doe >r.cap"));
  EXPECT_EQ(seen_args, (std::vector<std::string>{"rafile", "import", "12", "D:\\FILES\\GAMES\\WRK.BBS",
                                                 "/UJohn", "Doe"}));
  EXPECT_EQ(seen_dir, "C:\\BBS");
  EXPECT_EQ(shell.errorlevel(), 4);
  // Its standard output goes to the file, its messages to the screen.
  EXPECT_EQ(board.read("c/BBS/R.CAP"), "imported\r\n");
  EXPECT_EQ(console.take(), "warning\r\n");
  EXPECT_EQ(fs.current_directory(), "C:\\BBS");
  EXPECT_EQ(fs.current_directory_on('D'), "D:\\");
  EXPECT_FALSE(board.exists("c/BBS/started"));

  // One that fails without output leaves the file it was redirected to as
  // it was (a listing that could not be made keeps the old one); one that
  // succeeds without output empties it, as DOS did.
  shell.register_in_process("RAFILE", board.file("bin/rafile"), [&](InProcessCall& call) {
    call.error_output = call.args[1] == "fail" ? "rafile: there is no file base\r\n" : "";
    return call.args[1] == "fail" ? 1 : 0;
  });
  ASSERT_TRUE(run("rafile fail >r.cap"));
  EXPECT_EQ(board.read("c/BBS/R.CAP"), "imported\r\n");
  EXPECT_EQ(console.take(), "rafile: there is no file base\r\n");
  ASSERT_TRUE(run("rafile list >r.cap"));
  EXPECT_EQ(board.read("c/BBS/R.CAP"), "");

  // A program of that name elsewhere is the sysop's own, and is started.
  board.write_script("c/BBS/rafile", "touch started; exit 9");
  seen_args.clear();
  ASSERT_TRUE(run("rafile kill OLD.ZIP 12"));
  EXPECT_TRUE(seen_args.empty());
  EXPECT_TRUE(board.exists("c/BBS/started"));
  EXPECT_EQ(shell.errorlevel(), 9);
}

TEST_F(InterpreterTest, BuiltinsLeaveTheErrorlevelAlone) {
  board.write_script("bin/fail", "exit 7");
  ASSERT_TRUE(run("fail"));
  ASSERT_TRUE(run("dir >x.cap"));
  ASSERT_TRUE(run("frobnicate"));
  // Still 7 from the host program: neither DIR nor the unknown command in between sets it.
  EXPECT_EQ(shell.errorlevel(), 7);
  ASSERT_TRUE(run("exit"));
  EXPECT_TRUE(shell.exit_requested());
}

TEST_F(InterpreterTest, AdapterWhoseToolIsMissingCannotBeStarted) {
  board.write("c/FD/IN/FILE.ZIP", "PK");
  const char* path = std::getenv("PATH");
  std::string saved = path ? path : "";
  // Hides the host's tools for one call; the old value is back before the expectation, so later
  // tests find their programs.
  setenv("PATH", board.file("empty").c_str(), 1);
  bool ran = run("C:\\ARC\\pkunzip.exe C:\\FD\\IN\\FILE.ZIP >file.cap");
  setenv("PATH", saved.c_str(), 1);
  EXPECT_FALSE(ran);
}

// A console like dromcfg's: programs may use the terminal, which it hands
// over and takes back.
class HandingConsole : public RecordingConsole {
 public:
  void hand_terminal_to_program() override { write("[hand]"); }
  void take_terminal_back() override { write("[back]"); }
  bool programs_use_terminal() const override { return true; }
};

// Runs `body` with standard input read from `input` and standard output
// written to `output` (host files).
template <typename Body>
void with_standard_streams(const std::string& input, const std::string& output, Body body) {
  int saved_in = dup(0), saved_out = dup(1);
  int in = open(input.c_str(), O_RDONLY);
  int out = open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  dup2(in, 0);
  dup2(out, 1);
  body();
  dup2(saved_in, 0);
  dup2(saved_out, 1);
  for (int fd : {in, out, saved_in, saved_out}) close(fd);
}

TEST(InteractiveInterpreter, HoldsTheTerminalForTheWholeSession) {
  Board board;
  DosFileSystem fs{board.drives()};
  HandingConsole console;
  CommandInterpreter shell{fs, console, ""};
  board.write("in.txt", "cd\r\nEXIT\r\ncd\r\n");
  with_standard_streams(board.file("in.txt"), board.file("out.txt"), [&] { shell.run_command(""); });
  EXPECT_EQ(console.take(), "[hand][back]");
  // Two prompts, each after an empty line, and one answer to "cd"; the second "cd" has none
  // because EXIT ended the session before it was run.
  EXPECT_EQ(board.read("out.txt"), "\r\nC:\\>C:\\\r\n\r\nC:\\>");
  // EXIT ended only the session that the empty command line opened, so the flag is clear for the
  // caller.
  EXPECT_FALSE(shell.exit_requested());
}

}  // namespace
}  // namespace dromlex
