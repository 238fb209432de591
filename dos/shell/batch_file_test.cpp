/*
 * Checks batches at two levels: the parsing helpers directly, and whole batches run through the
 * interpreter. The latter tests write files to the board, run a command line, then compare the
 * console text, the errorlevel and the files left behind. The scan tests repeat this for exit
 * codes 0 to 255, with a small script in the scanner's place.
 */
#include "dos/shell/batch_file.h"

#include "dos/shell/interpreter_testing.h"

namespace dromlex {
namespace {

TEST(BatchFile, ReadsLinesLabelsAndTests) {
  // The text is cut at the Ctrl-Z, which leaves four lines, at indexes 0 to 3. Okay is at index 1
  // and gives 2; done is at index 3 and gives 4, one past the last line.
  BatchFile file("@echo off\r\n  :Okay  \r\necho 0 >virus.cap\n:done\r\n\x1a:after\r\n");
  ASSERT_EQ(file.size(), 4u);
  EXPECT_EQ(file.line(2), "echo 0 >virus.cap");
  EXPECT_EQ(file.line_after_label("okay"), 2u);
  EXPECT_EQ(file.line_after_label(":DONE"), 4u);
  EXPECT_EQ(file.line_after_label("after"), std::nullopt);

  BatchLine silent = read_batch_line("  @ echo off");
  EXPECT_TRUE(silent.silent);
  EXPECT_FALSE(silent.label);
  EXPECT_EQ(silent.command, "echo off");
  EXPECT_TRUE(read_batch_line(":five").label);
  EXPECT_EQ(label_name(" five extra"), "FIVE");

  std::optional<ErrorlevelTest> test = read_errorlevel_test(" errorlevel 255 goto failed");
  ASSERT_TRUE(test);
  EXPECT_EQ(test->level, 255);
  EXPECT_EQ(test->command, "goto failed");
  EXPECT_TRUE(test->holds(255));
  EXPECT_FALSE(test->holds(254));
  std::optional<ErrorlevelTest> negated = read_errorlevel_test(" NOT ERRORLEVEL 1 echo ok");
  ASSERT_TRUE(negated);
  EXPECT_TRUE(negated->holds(0));
  EXPECT_FALSE(negated->holds(1));
  EXPECT_FALSE(read_errorlevel_test(" errorlevel x goto a"));
  EXPECT_FALSE(read_errorlevel_test(" errorlevel 1"));
  EXPECT_FALSE(read_errorlevel_test(" exist a.txt echo x"));

  // Index 0 is %0, so %1 is x and %2 is y. %3 is beyond the list and leaves two blanks in a row.
  EXPECT_EQ(substitute_parameters("copy %1 %2 %3 100%%", {"a.bat", "x", "y"}), "copy x y  100%");
}

TEST_F(InterpreterTest, BatchFileRunsWithEchoLabelsAndGoto) {
  // Only the first line is echoed with the prompt, as @echo off silences the rest. The first GOTO
  // skips the line that would write ONE.CAP; the unknown label ends the batch before AFTER.CAP.
  board.write("c/BBS/WRK1.BAT",
              "echo on here\r\n@echo off\r\nrem skipped\r\ngoto two\r\necho one >one.cap\r\n"
              ":two\r\necho two >two.cap\r\necho %1\r\ngoto nowhere\r\necho after >after.cap\r\n");
  ASSERT_TRUE(run("wrk1 first"));
  EXPECT_EQ(console.take(), "C:\\BBS>echo on here\r\non here\r\nfirst\r\nLabel not found\r\n");
  EXPECT_FALSE(board.exists("c/BBS/ONE.CAP"));
  EXPECT_EQ(board.read("c/BBS/TWO.CAP"), "two \r\n");
  EXPECT_FALSE(board.exists("c/BBS/AFTER.CAP"));
  // The batch turned echo off, but run_batch puts back the earlier state.
  ASSERT_TRUE(run("echo"));
  EXPECT_EQ(console.take(), "ECHO is on\r\n");
}

TEST_F(InterpreterTest, BatchStartedFromABatchReplacesIt) {
  // The last line must not run: the second batch takes over once the line that names it is done,
  // with x as its %1.
  board.write("c/BBS/FIRST.BAT", "@echo off\r\nsecond.bat x\r\necho back >back.cap\r\n");
  board.write("c/BBS/SECOND.BAT", "@echo %1 >second.cap\r\n");
  ASSERT_TRUE(run("first"));
  EXPECT_EQ(board.read("c/BBS/SECOND.CAP"), "x \r\n");
  EXPECT_FALSE(board.exists("c/BBS/BACK.CAP"));
  EXPECT_EQ(console.take(), "");
}

TEST_F(InterpreterTest, BatchThatStartsItselfAgainLoops) {
  int runs = 0;
  board.write_script("bin/count", "exit 0");
  // Returns 0 for 99 runs and 1 on the hundredth, when the IF line leaves the loop. Each restart
  // replaces the batch inside the same run loop, so calls do not nest deeper.
  shell.register_in_process("COUNT", board.file("bin/count"), [&runs](InProcessCall&) {
    return ++runs >= 100 ? 1 : 0;
  });
  board.write("c/BBS/LOOP.BAT", "@echo off\r\ncount\r\nif errorlevel 1 goto end\r\nloop\r\n:end\r\n");
  ASSERT_TRUE(run("loop"));
  EXPECT_EQ(runs, 100);
}

// The mapped number a scan batch leaves in virus.cap for each exit code of
// a stand-in scanner.
class ScanBatchTest : public InterpreterTest {
 protected:
  void expect_mapping(const std::string& scanner, const std::string& batch,
                      int (*mapped)(int code)) {
    board.write_script("c/SCAN/" + scanner, "read code < \"${0%/*}/code\"; exit $code");
    board.write("c/FD/IN/WRK/WRK1.BAT", batch);
    ASSERT_TRUE(run("cd \\FD\\IN\\WRK"));
    for (int code = 0; code <= 255; ++code) {
      board.write("c/SCAN/code", std::to_string(code) + "\n");
      // Emptied before each run so that the previous code's result cannot pass for this one.
      board.write("c/FD/IN/WRK/VIRUS.CAP", "");
      ASSERT_TRUE(run("wrk1"));
      EXPECT_EQ(shell.errorlevel(), code);
      EXPECT_EQ(board.read("c/FD/IN/WRK/VIRUS.CAP"), std::to_string(mapped(code)) + " \r\n")
          << scanner << " exit code " << code;
    }
    EXPECT_EQ(console.take(), "");
  }
};

// IF ERRORLEVEL holds for n or more, so the highest number must be tested first. Code 254 fails
// 255 but holds for 5 and gives 5; code 3 falls through to 2.
TEST_F(ScanBatchTest, TbscanBatchMapsEveryExitCode) {
  expect_mapping("tbscan",
                 "@echo off\r\n"
                 "C:\\SCAN\\tbscan.exe C:\\FD\\IN\\wrk nb nm ba\r\n"
                 "if errorlevel 255 goto failed\r\n"
                 "if errorlevel 5 goto five\r\n"
                 "if errorlevel 4 goto five\r\n"
                 "if errorlevel 2 goto error\r\n"
                 "if errorlevel 1 goto one\r\n"
                 "if errorlevel 0 goto okay\r\n"
                 ":failed\r\necho 255 >virus.cap\r\ngoto done\r\n"
                 ":five\r\necho 5 >virus.cap\r\ngoto done\r\n"
                 ":error\r\necho 2 >virus.cap\r\ngoto done\r\n"
                 ":one\r\necho 1 >virus.cap\r\ngoto done\r\n"
                 ":okay\r\necho 0 >virus.cap\r\n"
                 ":done\r\n",
                 [](int code) { return code == 255 ? 255 : code >= 4 ? 5 : code >= 2 ? 2 : code; });
}

// A code between two tests takes the lower one: 4 gives 3, 6 gives 5, and 8 to 255 give 7.
TEST_F(ScanBatchTest, FprotBatchMapsEveryExitCode) {
  expect_mapping("f-prot",
                 "@echo off\r\n"
                 "C:\\SCAN\\f-prot.exe C:\\FD\\IN\\wrk /ANALYSE /NOBOOT /NOMEM /OLD /SILENT\r\n"
                 "if errorlevel 7 goto seven\r\n"
                 "if errorlevel 5 goto five\r\n"
                 "if errorlevel 3 goto three\r\n"
                 "if errorlevel 2 goto two\r\n"
                 "if errorlevel 1 goto one\r\n"
                 "if errorlevel 0 goto zero\r\n"
                 ":seven\r\necho 7 >virus.cap\r\ngoto done\r\n"
                 ":five\r\necho 5 >virus.cap\r\ngoto done\r\n"
                 ":three\r\necho 3 >virus.cap\r\ngoto done\r\n"
                 ":two\r\necho 2 >virus.cap\r\ngoto done\r\n"
                 ":one\r\necho 1 >virus.cap\r\ngoto done\r\n"
                 ":zero\r\necho 0 >virus.cap\r\n"
                 ":done\r\n",
                 [](int code) {
                   return code >= 7 ? 7 : code >= 5 ? 5 : code >= 3 ? 3 : code;
                 });
}

}  // namespace
}  // namespace dromlex
