// The command lines of the four programs as GNU programs have them: -h and
// --help (as the first argument) print the help, --version the version,
// both on standard output, touching nothing even on a board whose drives are
// broken, and exit 1 when that output cannot be written; a usage error
// exits 2.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/kit/expected_log.h"
#include "tests/kit/test_board.h"
#include "tests/kit/text_lines.h"

namespace dromlex::testing {
namespace {

using Lines = std::vector<std::string>;

// A board with a configuration and a waiting TIC, which the programs must
// leave as they are.
void set_up_board(TestBoard& board) {
  board.make_dirs("C:\\BBS");
  board.write_config("C:\\BBS", basic_settings());
  board.make_dirs("C:\\IN");
  board.write_lines("C:\\IN\\A.TIC", {"Area X"});
}

void expect_board_untouched(const TestBoard& board) {
  EXPECT_EQ(board.list("C:\\BBS"), Lines{"DROMLEX.CFG"});
  EXPECT_EQ(board.list("C:\\IN"), Lines{"A.TIC"});
}

struct InfoCase {
  const char* program;
  const char* argument;
  const char* begins;
};
const InfoCase kInfoCases[] = {
    {"dromlex", "--help", "Usage: dromlex LOGPATH"}, {"dromlex", "-h", "Usage: dromlex LOGPATH"},
    {"dromlex", "--version", "dromlex 1.20\n"},      {"rafile", "--help", "Usage: rafile import AREA LIST"},
    {"rafile", "-h", "Usage: rafile import AREA LIST"}, {"rafile", "--version", "rafile 1.20\n"},
    {"doscmd", "--help", "Usage: doscmd"},           {"doscmd", "-h", "Usage: doscmd"},
    {"doscmd", "--version", "doscmd 1.20\n"},        {"dromcfg", "--help", "Usage: dromcfg"},
    {"dromcfg", "-h", "Usage: dromcfg"},             {"dromcfg", "--version", "dromcfg 1.20\n"},
};

TEST(ProgramHelp, HelpAndVersionPrintAndTouchNothing) {
  TestBoard board;
  set_up_board(board);
  for (const InfoCase& c : kInfoCases) {
    SCOPED_TRACE(std::string(c.program) + " " + c.argument);
    // As the first argument it wins over whatever follows.
    for (const Lines& args : {Lines{c.argument}, Lines{c.argument, "C:\\LOGS\\RUN.LOG"}}) {
      for (const char* drives : {"", "C=/no/such/board"}) {
        const auto result = board.run(c.program, args, "C:\\BBS",
                                      *drives ? std::map<std::string, std::string>{{"DOS_DRIVES", drives}}
                                              : std::map<std::string, std::string>{});
        EXPECT_EQ(result.exit_code, 0);
        EXPECT_EQ(result.out.rfind(c.begins, 0), 0u) << result.out;
        EXPECT_EQ(result.err, "");
      }
    }
  }
  expect_board_untouched(board);
}

// Output into a full disk: the program says so and fails.
TEST(ProgramHelp, HelpAndVersionThatCannotBeWrittenFail) {
  TestBoard board;
  set_up_board(board);
  for (const InfoCase& c : kInfoCases) {
    SCOPED_TRACE(std::string(c.program) + " " + c.argument);
    const std::string program = std::string(DROMLEX_BIN_DIR) + "/" + c.program;
    const auto result =
        board.run_binary("/bin/sh", {"-c", "exec \"$0\" \"$1\" >/dev/full", program, c.argument}, "C:\\BBS");
    EXPECT_EQ(result.exit_code, 1);
    EXPECT_EQ(result.err, std::string(c.program) + ": write error: No space left on device\n");
  }
  expect_board_untouched(board);
}

TEST(ProgramHelp, UsageErrorsExitTwo) {
  struct Case {
    const char* program;
    std::vector<std::string> args;
    const char* says;  // on standard error
  };
  const Case cases[] = {
      {"dromlex", {}, "Error on Command Line ..."},
      {"dromlex", {"--verbose"}, "Error on Command Line ..."},
      {"dromcfg", {"C:\\BBS"}, "dromcfg: unknown argument C:\\BBS"},
      {"doscmd", {"/K"}, "doscmd: unknown argument /K"},
      {"rafile", {}, "rafile: no command given"},
      {"rafile", {"move", "A.ZIP", "1"}, "rafile: unknown command move"},
      {"rafile", {"list", "1", "2"}, "rafile: list takes at most an area"},
  };
  TestBoard board;
  set_up_board(board);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.program) + " " + (c.args.empty() ? "" : c.args[0]));
    const auto result = board.run(c.program, c.args, "C:\\BBS");
    EXPECT_EQ(result.exit_code, 2);
    EXPECT_NE(result.err.find(c.says), std::string::npos) << result.err;
    EXPECT_EQ(result.out, "");
  }
  expect_board_untouched(board);
}

}  // namespace
}  // namespace dromlex::testing
