// cmake --install into a temporary prefix: the programs, manual pages,
// manual, units, logrotate file and examples land where a sysop looks for
// them, name the paths of that prefix and are taken by systemd-analyze,
// logrotate and man; and the installed programs run the sample board from
// there.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/kit/expected_log.h"
#include "tests/kit/installation.h"
#include "tests/kit/required_tool.h"
#include "tests/kit/test_board.h"
#include "tests/kit/text_lines.h"

namespace dromlex::testing {
namespace {

using Lines = std::vector<std::string>;

// This build installed into drive P of a fresh board.
class Install : public ::testing::Test {
 protected:
  static Installation installed_on(TestBoard& board) {
    board.add_drive('P');
    return install_build(board, board.host("P:"));
  }
  TestBoard board;
  const Installation installed = installed_on(board);
};

TEST_F(Install, FilesLandWhereTheManualSaysAndNameThePrefix) { expect_files_in_place(board, installed); }

TEST_F(Install, UnitsVerify) {
  DROMLEX_REQUIRE_TOOL("/usr/bin/systemd-analyze", "systemd");
  expect_units_verify(board, installed);
}

TEST_F(Install, LogrotateReadsItsFile) {
  DROMLEX_REQUIRE_TOOL("/usr/sbin/logrotate", "logrotate");
  expect_logrotate_reads(board, installed);
}

TEST_F(Install, ManualPagesFormatWithoutWarnings) {
  DROMLEX_REQUIRE_TOOL("/usr/bin/man", "man-db");
  expect_man_pages_clean(board, installed);
}

TEST_F(Install, InstalledProgramsRunTheSampleBoard) {
  const std::string bin = installed.bindir();
  const auto built = board.run_binary(std::string(DROMLEX_SOURCE_DIR) + "/demo/build-board",
                                      {board.host("C:"), bin}, "P:\\", {}, 120);
  ASSERT_EQ(built.exit_code, 0) << built.out << built.err;
  const auto run = board.run_binary(bin + "/dromlex", {"C:\\LOGS\\DROMLEX.LOG"}, "C:\\BBS", {}, 120);
  EXPECT_EQ(run.exit_code, 0) << run.err;
  const Lines log = board.read_lines("C:\\LOGS\\DROMLEX.LOG");
  ASSERT_GE(log.size(), 8u);
  EXPECT_EQ(log[log.size() - 8].substr(8), "  !! Process Successfully Completed.");
  // The first external utility ran the installed rafile for every area.
  EXPECT_EQ(board.read_lines("C:\\FILES\\DOSUTIL\\FILES.BBS"), Lines{"NEWUTIL.ZIP  A new utility"});
}

}  // namespace
}  // namespace dromlex::testing
