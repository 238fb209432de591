// --help and --version of the installed programs: they print, exit 0 and
// touch nothing, even on a board whose drives are broken.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/kit/expected_log.h"
#include "tests/kit/test_board.h"
#include "tests/kit/text_lines.h"

namespace dromlex::testing {
namespace {

using Lines = std::vector<std::string>;

TEST(ProgramHelp, HelpAndVersionPrintAndTouchNothing) {
  struct Case {
    const char* program;
    const char* argument;
    const char* begins;
  };
  const Case cases[] = {
      {"dromlex", "--help", "Usage: dromlex LOGPATH"},
      {"dromlex", "--version", "dromlex 1.20\n"},
      {"rafile", "--help", "Usage: rafile import AREA LIST"},
      {"rafile", "--version", "rafile 1.20\n"},
      {"doscmd", "--help", "Usage: doscmd"},
      {"doscmd", "--version", "doscmd 1.20\n"},
      {"dromcfg", "--help", "Usage: dromcfg"},
      {"dromcfg", "--version", "dromcfg 1.20\n"},
  };
  TestBoard board;
  board.make_dirs("C:\\BBS");
  board.write_config("C:\\BBS", basic_settings());
  board.make_dirs("C:\\IN");
  board.write_lines("C:\\IN\\A.TIC", {"Area X"});
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.program) + " " + c.argument);
    for (const char* drives : {"", "C=/no/such/board"}) {
      const auto result = board.run(c.program, {c.argument}, "C:\\BBS",
                                    *drives ? std::map<std::string, std::string>{{"DOS_DRIVES", drives}}
                                            : std::map<std::string, std::string>{});
      EXPECT_EQ(result.exit_code, 0);
      EXPECT_EQ(result.out.rfind(c.begins, 0), 0u) << result.out;
      EXPECT_EQ(result.err, "");
    }
  }
  EXPECT_EQ(board.list("C:\\BBS"), Lines{"DROMLEX.CFG"});
  EXPECT_EQ(board.list("C:\\IN"), Lines{"A.TIC"});
}

}  // namespace
}  // namespace dromlex::testing
