/*
 * Runs REN lines through the interpreter against files on a test board and compares directory
 * listing, console text and, in one case, file content. The table cases each work in a numbered
 * directory of their own, so files left by one cannot clash with the next.
 */
#include "dos/shell/rename_command.h"

#include "dos/shell/interpreter_testing.h"

namespace dromlex {
namespace {

TEST_F(InterpreterTest, RenameByPattern) {
  struct Case {
    std::vector<std::string> before;
    const char* line;
    std::vector<std::string> after;
    const char* console;
  } cases[] = {
      {{"AB.TIC"}, "ren AB      .TIC *.b*", {"AB.BIC"}, ""},
      {{"ab.tic"}, "ren AB      .TIC *.b*", {"AB.BIC"}, ""},
      {{"ABCD1234.TIC"}, "ren ABCD1234.TIC *.V*", {"ABCD1234.VIC"}, ""},
      {{"FILE.ZIP"}, "ren FILE.ZIP *.V*", {"FILE.VIP"}, ""},
      {{"X.TIC"}, "ren X       .TIC *.bad", {"X.BAD"}, ""},
      {{"X.TIC"}, "ren X       .TIC *.DIC", {"X.DIC"}, ""},
      {{"A.DIC", "B.DIC", "C.TXT"}, "ren *.dic *.tic", {"A.TIC", "B.TIC", "C.TXT"}, ""},
      {{"A.DIC", "A.TIC"}, "rename *.dic *.tic", {"A.DIC", "A.TIC"},
       "Duplicate file name or file not found\r\n"},
      {{"A.DIC", "B.DIC", "B.TIC"}, "ren *.dic *.tic", {"A.TIC", "B.DIC", "B.TIC"},
       "Duplicate file name or file not found\r\n"},
      {{}, "ren NONE.TIC *.b*", {}, "Duplicate file name or file not found\r\n"},
      {{"A.TIC"}, "ren A.TIC", {"A.TIC"}, "Required parameter missing\r\n"},
      {{"A.TIC"}, "ren A.TIC \\B.TIC", {"A.TIC"}, "Invalid parameter - \\B.TIC\r\n"},
  };
  int n = 0;
  for (const Case& c : cases) {
    std::string dir = "c/R" + std::to_string(++n);
    // KEEP gives every case a file, even the one whose list is empty, and shows that files outside
    // the pattern stay.
    board.write(dir + "/KEEP", "");
    // Each file holds its own old name, so its content still tells where it came from after a
    // rename.
    for (const std::string& name : c.before) board.write(dir + "/" + name, name);
    ASSERT_TRUE(run("cd \\R" + std::to_string(n)));
    EXPECT_TRUE(run(c.line)) << c.line;
    std::vector<std::string> after = c.after;
    // Puts KEEP at its sorted place, which needs c.after to be sorted: it goes before X.BAD but
    // after AB.BIC.
    after.insert(std::upper_bound(after.begin(), after.end(), "KEEP"), "KEEP");
    EXPECT_EQ(board.names(dir), after) << c.line;
    EXPECT_EQ(console.take(), c.console) << c.line;
  }
  EXPECT_EQ(board.read("c/R1/AB.BIC"), "AB.TIC");
}

TEST_F(InterpreterTest, RenameWorksInTheDirectoryTheSourceNames) {
  board.write("c/FD/IN/FILE.ZIP", "z");
  ASSERT_TRUE(run("ren C:\\FD\\IN\\FILE.ZIP *.V*"));
  EXPECT_EQ(board.names("c/FD/IN"), (std::vector<std::string>{"FILE.VIP"}));
  // The new name must not land in the current directory.
  EXPECT_EQ(board.names("c/BBS"), (std::vector<std::string>{}));
}

}  // namespace
}  // namespace dromlex
