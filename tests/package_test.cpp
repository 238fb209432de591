// The Debian package as cpack makes it: lintian finds no error and no
// warning in it; unpacked into a scratch root its files land where the
// manual pages and DROMLEX.DOC say, the units verify, logrotate reads its
// file, every manual page formats without a warning; its control data
// carries a Debian revision, a maintainer, an extended description, the
// logrotate file as a conffile and the maintainer scripts.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/kit/installation.h"
#include "tests/kit/required_tool.h"
#include "tests/kit/test_board.h"
#include "tests/kit/text_lines.h"

namespace dromlex::testing {
namespace {

using Lines = std::vector<std::string>;

std::string slurp(const std::string& host_path) {
  std::ifstream in(host_path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The control field `name` of the package `deb`.
std::string field(const TestBoard& board, const std::string& deb, const std::string& name) {
  return board.run_binary("/usr/bin/dpkg-deb", {"-f", deb, name}, "C:\\").out;
}

void expect_debian_control_data(const TestBoard& board, const std::string& deb) {
  EXPECT_EQ(std::filesystem::path(deb).filename().string().rfind("dromlex_1.20-1_", 0), 0u) << deb;
  EXPECT_EQ(field(board, deb, "Version"), "1.20-1\n");
  const std::string maintainer = field(board, deb, "Maintainer");
  EXPECT_NE(maintainer.find('@'), std::string::npos) << maintainer;
  EXPECT_EQ(maintainer.find("localhost"), std::string::npos) << maintainer;
  const Lines description = split_lines(field(board, deb, "Description"), "\n");
  ASSERT_GE(description.size(), 5u);
  EXPECT_EQ(description[0], "TIC processor for FidoNet bulletin-board systems");
  EXPECT_NE(field(board, deb, "Depends").find("adduser"), std::string::npos);

  const std::string control = board.host("C:\\CONTROL");
  ASSERT_EQ(board.run_binary("/usr/bin/dpkg-deb", {"-e", deb, control}, "C:\\").exit_code, 0);
  EXPECT_EQ(slurp(control + "/conffiles"), "/etc/logrotate.d/dromlex\n");
  for (const char* script : {"postinst", "prerm", "postrm"}) {
    struct stat info {};
    ASSERT_EQ(stat((control + "/" + script).c_str(), &info), 0) << script;
    EXPECT_EQ(info.st_mode & 0777, 0755u) << script;
  }
  // The user that the units and the logrotate file name is made when missing.
  EXPECT_NE(slurp(control + "/postinst").find("adduser --quiet \"$@\" ftn"), std::string::npos);
}

// The files below the scratch root: those of the installation and the
// package's lintian overrides, nothing else.
void expect_nothing_else(const Installation& unpacked) {
  std::vector<std::string> expected = installed_files(unpacked);
  expected.push_back("/usr/share/lintian/overrides/dromlex");
  std::vector<std::string> found;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(unpacked.root)) {
    if (!entry.is_directory()) found.push_back(entry.path().string().substr(unpacked.root.size()));
  }
  std::sort(expected.begin(), expected.end());
  std::sort(found.begin(), found.end());
  EXPECT_EQ(found, expected);
}

void expect_lintian_clean(const TestBoard& board, const std::string& deb) {
  const auto result = board.run_binary(
      "/usr/bin/lintian", {"--display-info", "--pedantic", "--show-overrides", "--no-tag-display-limit", deb}, "C:\\",
      {}, 600);
  // Informational, pedantic and overridden tags are shown, not counted.
  std::cout << "lintian " << std::filesystem::path(deb).filename().string() << ":\n" << result.out;
  for (const std::string& line : split_lines(result.out, "\n")) {
    EXPECT_NE(line.rfind("E: ", 0), 0u) << line;
    EXPECT_NE(line.rfind("W: ", 0), 0u) << line;
  }
  EXPECT_EQ(result.exit_code, 0) << result.err;
}

// One test: cpack and lintian take seconds, and two packages made at once
// from one build directory would share its install steps.
TEST(Package, LintianCleanAndItsFilesLandWhereTheManualSays) {
  TestBoard board;
  const std::string deb = make_package(board, board.host("C:\\OUT"));
  expect_debian_control_data(board, deb);

  const Installation unpacked = unpack_package(board, deb, board.host("C:\\ROOT"));
  expect_files_in_place(board, unpacked);
  expect_nothing_else(unpacked);
  DROMLEX_REQUIRE_TOOL("/usr/bin/systemd-analyze", "systemd");
  expect_units_verify(board, unpacked);
  DROMLEX_REQUIRE_TOOL("/usr/sbin/logrotate", "logrotate");
  expect_logrotate_reads(board, unpacked);
  DROMLEX_REQUIRE_TOOL("/usr/bin/man", "man-db");
  expect_man_pages_clean(board, unpacked);
  DROMLEX_REQUIRE_TOOL("/usr/bin/lintian", "lintian");
  expect_lintian_clean(board, deb);
}

}  // namespace
}  // namespace dromlex::testing
