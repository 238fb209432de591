// The installed documentation and examples: the manual's format, the manual
// pages through man, the systemd units through systemd-analyze, the
// logrotate file through logrotate, and the cron entry as cron would run it,
// on a board set up by the sample DROMLEX.CFG. (The binkd example runs in
// binkd_test.cpp.)
#include <gtest/gtest.h>

#include <unistd.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tests/kit/expected_log.h"
#include "tests/kit/test_board.h"
#include "tests/kit/text_lines.h"

namespace dromlex::testing {
namespace {

using Lines = std::vector<std::string>;

std::string source_file(const std::string& path) {
  std::ifstream in(std::string(DROMLEX_SOURCE_DIR) + "/" + path, std::ios::binary);
  EXPECT_TRUE(in) << path;
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

bool have(const char* tool) { return access(tool, X_OK) == 0; }

// The examples' board (drive C /var/spool/ftn, drive L /var/log/dromlex,
// programs in /usr/bin) moved onto a temporary board.
std::string on_board(const TestBoard& board, std::string text) {
  text = replace_all(text, "/var/spool/ftn", board.host("C:"));
  text = replace_all(text, "/var/log/dromlex", board.host("L:"));
  text = replace_all(text, "/run/lock/", board.root() + "/");
  return replace_all(text, "/usr/bin/dromlex", std::string(DROMLEX_BIN_DIR) + "/dromlex");
}

TEST(Examples, ManualIsCrLfTextInPlainAscii) {
  const std::string manual = source_file("docs/DROMLEX.DOC");
  ASSERT_FALSE(manual.empty());
  ASSERT_EQ(manual.substr(manual.size() - 2), "\r\n");
  int line = 1;
  for (std::size_t i = 0; i < manual.size(); ++i) {
    const unsigned char c = manual[i];
    if (c == '\n') {
      EXPECT_EQ(manual[i - 1], '\r') << "line " << line;
      ++line;
    } else if (c != '\r') {
      EXPECT_TRUE(c >= 0x20 && c < 0x7F) << "line " << line << " holds byte " << int(c);
    }
  }
}

TEST(Examples, ManualPagesFormatWithoutWarnings) {
  if (!have("/usr/bin/man")) GTEST_SKIP() << "man is not installed";
  TestBoard board;
  for (const char* page : {"dromlex", "dromcfg", "rafile", "doscmd"}) {
    const auto result = board.run_binary(
        "/usr/bin/man", {"--warnings", "-l", std::string(DROMLEX_SOURCE_DIR) + "/docs/man/" + page + ".1"},
        "C:\\", {{"MANWIDTH", "80"}});
    EXPECT_EQ(result.exit_code, 0) << page << result.err;
    EXPECT_EQ(result.err, "") << page;
    std::string plain;  // without the overstrike of bold and underlined text
    for (char c : result.out) {
      if (c == '\b' && !plain.empty()) plain.pop_back();
      else plain += c;
    }
    EXPECT_NE(plain.find("DROMLEX.DOC"), std::string::npos) << page;
  }
}

TEST(Examples, SystemdUnitsVerify) {
  if (!have("/usr/bin/systemd-analyze")) GTEST_SKIP() << "systemd-analyze is not installed";
  TestBoard board;
  board.make_dirs("C:\\BBS");
  board.make_dirs("L:\\");
  for (const char* unit : {"dromlex.service", "dromlex.timer"}) {
    board.write_file(std::string("C:\\UNITS\\") + unit, on_board(board, source_file(std::string("docs/examples/") + unit)));
  }
  const auto result = board.run_binary(
      "/usr/bin/systemd-analyze",
      {"verify", "--man=no", board.host("C:\\UNITS\\dromlex.service"), board.host("C:\\UNITS\\dromlex.timer")},
      "C:\\");
  EXPECT_EQ(result.exit_code, 0) << result.out << result.err;
  EXPECT_EQ(result.err, "");
  const std::string service = source_file("docs/examples/dromlex.service");
  for (const char* path : {"ReadWritePaths=/var/spool/ftn/", "ReadWritePaths=/var/log/dromlex/", "ProtectSystem=strict"}) {
    EXPECT_NE(service.find(path), std::string::npos) << path;
  }
}

TEST(Examples, LogrotateReadsItsFile) {
  if (!have("/usr/sbin/logrotate")) GTEST_SKIP() << "logrotate is not installed";
  TestBoard board;
  board.add_drive('L');
  board.write_file("L:\\DROMLEX.LOG", "x\r\n");
  // As root on the temporary board: user ftn may not exist here.
  board.write_file("C:\\dromlex.logrotate",
                   replace_all(on_board(board, source_file("docs/examples/dromlex.logrotate")), "ftn ftn", "root root"));
  const auto result = board.run_binary(
      "/usr/sbin/logrotate", {"-d", "-s", board.host("C:\\STATE"), board.host("C:\\dromlex.logrotate")}, "C:\\");
  EXPECT_EQ(result.exit_code, 0) << result.err;
  EXPECT_NE(result.err.find("considering log " + board.host("L:\\DROMLEX.LOG")), std::string::npos) << result.err;
  EXPECT_EQ(result.err.find("error"), std::string::npos) << result.err;
}

// The cron.d entry's environment and command, run by /bin/sh as cron runs
// them, on a board laid out by the sample DROMLEX.CFG with one TIC waiting.
TEST(Examples, CronEntryRunsTheSampleBoard) {
  TestBoard board;
  board.add_drive('L');
  // In lower case, as Debian's /var/spool/ftn/inb is.
  for (const char* dir : {"C:\\bbs", "C:\\inb", "C:\\nodelist", "C:\\files\\nodelist", "C:\\files\\utils",
                          "C:\\files\\games", "L:\\"}) {
    board.make_dirs(dir);
  }
  board.write_file("C:\\bbs\\DROMLEX.CFG", source_file("docs/examples/DROMLEX.CFG"));
  board.write_file("C:\\inb\\readme.txt", "Read me.\r\n");
  board.write_lines("C:\\inb\\areadme.tic", {"Area UTILS", "Origin 2:280/1", "From 2:280/1", "Created by AllFix",
                                            "Size 10", "File README.TXT", "Desc Read me first", "Crc 0"});

  std::map<std::string, std::string> env;
  std::string command;
  for (const std::string& line : split_lines(on_board(board, source_file("docs/examples/dromlex.cron")), "\n")) {
    if (line.empty() || line[0] == '#') continue;
    const std::size_t equals = line.find('=');
    if (equals != std::string::npos && line.find(' ') > equals) {
      env[line.substr(0, equals)] = line.substr(equals + 1);
      continue;
    }
    std::istringstream fields(line);
    std::string skip;
    for (int i = 0; i < 6; ++i) fields >> skip;  // five time fields and the user
    std::getline(fields >> std::ws, command);
  }
  ASSERT_FALSE(command.empty());
  ASSERT_EQ(env.count("DOS_DRIVES"), 1u);
  const auto result = board.run_binary("/bin/sh", {"-c", command}, "C:\\", env);
  EXPECT_EQ(result.exit_code, 0) << result.err;
  const Lines log = mask_times(board.read_lines("L:\\DROMLEX.LOG"));
  ASSERT_GE(log.size(), 4u);
  EXPECT_EQ(log[3], "hh:mm:ss  !! DELETE MODE: Files and .TICs are deleted after processing.");
  EXPECT_EQ(board.list("C:\\inb"), Lines{});
  EXPECT_EQ(board.list("C:\\files\\utils"), Lines{"README.TXT"});
  EXPECT_EQ(board.read_lines("C:\\files\\ALLFILES.LST"), (Lines{"; Area 1", "README.TXT   Read me first"}));
}

}  // namespace
}  // namespace dromlex::testing
