// cmake --install into a temporary prefix: the programs, manual pages,
// manual and examples land where a sysop looks for them, and the installed
// programs run the sample board from there.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/kit/expected_log.h"
#include "tests/kit/test_board.h"
#include "tests/kit/text_lines.h"

namespace dromlex::testing {
namespace {

using Lines = std::vector<std::string>;

TEST(Install, InstalledProgramsRunTheSampleBoard) {
  TestBoard board;
  board.add_drive('P');
  const std::string prefix = board.host("P:");
  const std::string build_dir = std::filesystem::path(DROMLEX_BIN_DIR).parent_path();
  const auto installed = board.run_binary("/usr/bin/env", {"cmake", "--install", build_dir, "--prefix", prefix},
                                          "C:\\", {}, 120);
  ASSERT_EQ(installed.exit_code, 0) << installed.out << installed.err;

  std::vector<std::string> expected = {
      "bin/dromlex", "bin/rafile", "bin/doscmd", "share/man/man1/dromlex.1", "share/man/man1/rafile.1",
      "share/man/man1/doscmd.1", "share/doc/dromlex/README.md", "share/doc/dromlex/DROMLEX.DOC",
      "share/doc/dromlex/DROMLEX.CFG", "share/doc/dromlex/examples/binkd.conf",
      "share/doc/dromlex/examples/dromlex.cron", "share/doc/dromlex/examples/dromlex.service",
      "share/doc/dromlex/examples/dromlex.timer", "share/doc/dromlex/examples/dromlex.logrotate"};
  if (std::filesystem::exists(std::string(DROMLEX_BIN_DIR) + "/dromcfg")) {
    expected.push_back("bin/dromcfg");
    expected.push_back("share/man/man1/dromcfg.1");
  }
  for (const std::string& file : expected) EXPECT_TRUE(std::filesystem::exists(prefix + "/" + file)) << file;

  const std::string bin = prefix + "/bin";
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
