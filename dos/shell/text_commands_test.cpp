/*
 * Runs ECHO, TYPE and REM lines through the interpreter and compares the redirected files and the
 * console text.
 */
#include "dos/shell/text_commands.h"

#include "dos/shell/interpreter_testing.h"

namespace dromlex {
namespace {

TEST_F(InterpreterTest, EchoWritesTheRestOfTheLine) {
  ASSERT_TRUE(run("echo 5 >virus.cap"));
  EXPECT_EQ(board.read("c/BBS/VIRUS.CAP"), "5 \r\n");
  ASSERT_TRUE(run("echo 255 >virus.cap"));
  EXPECT_EQ(board.read("c/BBS/VIRUS.CAP"), "255 \r\n");
  ASSERT_TRUE(run("echo a>>log.txt"));
  ASSERT_TRUE(run("echo  b >> log.txt"));
  // Only the first blank after the word is dropped, so the second line keeps the other one and
  // gives " b ".
  EXPECT_EQ(board.read("c/BBS/LOG.TXT"), "a\r\n b \r\n");
  struct Case {
    const char* line;
    const char* console;
  } cases[] = {
      {"echo", "ECHO is on\r\n"}, {"echo off", ""},         {"echo   ", "ECHO is off\r\n"},
      {"ECHO ON", ""},            {"echo", "ECHO is on\r\n"}, {"echo.", "\r\n"},
      {"type log.txt", "a\r\n b \r\n"},
      {"type nope.txt", "File not found - nope.txt\r\n"},
      {"rem anything at all", ""},
  };
  // The order matters: the third case sees the state that "echo off" left behind.
  for (const Case& c : cases) {
    ASSERT_TRUE(run(c.line)) << c.line;
    EXPECT_EQ(console.take(), c.console) << c.line;
  }
}

TEST_F(InterpreterTest, TypeStopsAtCtrlZ) {
  // The literal is split because \x would otherwise take the "a" of "after" as another hex digit.
  board.write("c/BBS/T.TXT", "text\r\n\x1a" "after");
  ASSERT_TRUE(run("type t.txt >out.txt"));
  EXPECT_EQ(board.read("c/BBS/OUT.TXT"), "text\r\n");
}

}  // namespace
}  // namespace dromlex
