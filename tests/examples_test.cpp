// The installed manual and examples (the manual pages, units and logrotate
// file are checked by install_test.cpp and package_test.cpp): the manual's
// format, the cron entry as cron would run it, and the binkd example in a
// real binkd that receives a file and its TIC from an uplink binkd on
// localhost; both on a board set up by the sample DROMLEX.CFG, with the
// programs of an installation into a temporary prefix.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tests/kit/binkd_node.h"
#include "tests/kit/expected_log.h"
#include "tests/kit/installation.h"
#include "tests/kit/required_tool.h"
#include "tests/kit/test_board.h"
#include "tests/kit/text_lines.h"

namespace dromlex::testing {
namespace {

using Lines = std::vector<std::string>;

std::string file_text(const std::string& host_path) {
  std::ifstream in(host_path, std::ios::binary);
  EXPECT_TRUE(in) << host_path;
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string source_file(const std::string& path) { return file_text(std::string(DROMLEX_SOURCE_DIR) + "/" + path); }

bool have(const char* tool) { return access(tool, X_OK) == 0; }

// The examples' board (drive C /var/spool/ftn, drive L /var/log/dromlex)
// moved onto a temporary board.
std::string on_board(const TestBoard& board, std::string text) {
  text = replace_all(text, "/var/spool/ftn", board.host("C:"));
  text = replace_all(text, "/var/log/dromlex", board.host("L:"));
  return replace_all(text, "/run/lock/", board.root() + "/");
}

// The example `name` as this build installs it into drive P of `board`: it
// names the programs installed there.
std::string installed_example(TestBoard& board, const std::string& name) {
  board.add_drive('P');
  const Installation installed = install_build(board, board.host("P:"));
  return file_text(installed.on_disk(installed.docdir() + "/examples/" + name));
}

// The board of the examples with the sample DROMLEX.CFG (DELETE mode, area
// UTILS number 1 in C:\files\utils, the first utility listing the file base
// in C:\files\ALLFILES.LST), in lower case as Debian's /var/spool/ftn/inb
// is; the log goes to drive L.
void set_up_example_board(TestBoard& board) {
  board.add_drive('L');
  for (const char* dir : {"C:\\bbs", "C:\\inb", "C:\\nodelist", "C:\\files\\nodelist", "C:\\files\\utils",
                          "C:\\files\\games", "L:\\"}) {
    board.make_dirs(dir);
  }
  board.write_file("C:\\bbs\\DROMLEX.CFG", source_file("docs/examples/DROMLEX.CFG"));
}

const Lines kReadmeTic = {"Area UTILS", "Origin 2:280/1", "From 2:280/1", "Created by AllFix",
                          "Size 10",    "File README.TXT", "Desc Read me first", "Crc 0"};

// What the example board holds after a run that placed README.TXT.
void expect_readme_placed(const TestBoard& board) {
  const Lines log = mask_times(board.read_lines("L:\\DROMLEX.LOG"));
  ASSERT_GE(log.size(), 12u);
  EXPECT_EQ(log[3], "hh:mm:ss  !! DELETE MODE: Files and .TICs are deleted after processing.");
  EXPECT_EQ(log[log.size() - 8], "hh:mm:ss  !! Process Successfully Completed.");
  EXPECT_EQ(board.list("C:\\inb"), Lines{});
  EXPECT_EQ(board.list("C:\\files\\utils"), Lines{"README.TXT"});
  EXPECT_EQ(board.read_lines("C:\\files\\ALLFILES.LST"), (Lines{"; Area 1", "README.TXT   Read me first"}));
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

// The cron.d entry's environment and command, run by /bin/sh as cron runs
// them, with one TIC waiting.
TEST(Examples, CronEntryRunsTheSampleBoard) {
  TestBoard board;
  set_up_example_board(board);
  board.write_file("C:\\inb\\readme.txt", "Read me.\r\n");
  board.write_lines("C:\\inb\\areadme.tic", kReadmeTic);

  std::map<std::string, std::string> env;
  std::string command;
  for (const std::string& line : split_lines(on_board(board, installed_example(board, "dromlex.cron")), "\n")) {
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
  expect_readme_placed(board);
}

// The manual's backup of the file base, taken after a run: a copy that holds
// the run's import on its own, where a copy of FILEBASE.DB alone need not.
TEST(Examples, FileBaseBackupHoldsTheLastRun) {
  if (!have("/usr/bin/sqlite3")) GTEST_SKIP() << "sqlite3 is not installed";
  TestBoard board;
  set_up_example_board(board);
  board.write_file("C:\\inb\\readme.txt", "Read me.\r\n");
  board.write_lines("C:\\inb\\areadme.tic", kReadmeTic);
  ASSERT_EQ(board.run("dromlex", {"L:\\DROMLEX.LOG"}, "C:\\bbs", {{"DOS_DRIVES", board.dos_drives()}}).exit_code, 0);
  board.make_dirs("C:\\restore");
  const auto backup = board.run_binary(
      "/usr/bin/sqlite3", {board.host("C:\\bbs\\FILEBASE.DB"), ".backup " + board.host("C:\\restore\\FILEBASE.DB")},
      "C:\\");
  ASSERT_EQ(backup.exit_code, 0) << backup.err;
  const auto listed = board.run("rafile", {"list"}, "C:\\restore");
  EXPECT_EQ(split_lines(listed.out, "\r\n"), (Lines{"; Area 1", "README.TXT   Read me first"})) << listed.err;
}

// The uplink 2:5020/1 sends README.TXT and its TIC to the board 2:5020/2 in a
// password-protected session. The board's binkd runs the exec line of
// binkd.conf (with the example's inbound and non-secure inbound) after the
// session: dromlex places the file and enters it in the file base, and binkd
// logs its exit status 0.
TEST(Examples, BinkdRunsDromlexAfterTheSession) {
  const std::string binkd = kBinkd;
  DROMLEX_REQUIRE_TOOL(kBinkd, "binkd");
  TestBoard board;
  set_up_example_board(board);
  const std::string node_dir = board.host("C:\\bbs\\binkd");
  const std::string uplink_dir = board.root() + "/uplink";
  for (const char* dir : {"C:\\bbs\\binkd\\outb", "C:\\insecure"}) board.make_dirs(dir);
  std::filesystem::create_directories(uplink_dir + "/outb");
  std::filesystem::create_directories(uplink_dir + "/inb");
  std::filesystem::create_directories(uplink_dir + "/send");

  Lines example;
  for (const std::string& line : split_lines(on_board(board, installed_example(board, "binkd.conf")), "\n")) {
    if (!line.empty() && line[0] != '#') example.push_back(line);
  }
  const int port = free_port();
  Lines board_lines = {"listen 127.0.0.1:" + std::to_string(port), "node 2:5020/1@fidonet - SECRET"};
  board_lines.insert(board_lines.end(), example.begin(), example.end());
  board.write_file("C:\\bbs\\binkd\\binkd.cfg", binkd_config(node_dir, 2, board_lines));
  const auto checked = board.run_binary(binkd, {"-d", node_dir + "/binkd.cfg"}, "C:\\");
  ASSERT_EQ(checked.exit_code, 0) << checked.out << checked.err;

  std::ofstream(uplink_dir + "/binkd.cfg")
      << binkd_config(uplink_dir, 1,
                      {"inbound " + uplink_dir + "/inb", "inbound-nonsecure " + uplink_dir + "/inb",
                       "node 2:5020/2@fidonet 127.0.0.1:" + std::to_string(port) + " SECRET"});
  std::ofstream(uplink_dir + "/send/README.TXT", std::ios::binary) << "Read me.\r\n";
  {
    std::ofstream tic(uplink_dir + "/send/AREADME.TIC", std::ios::binary);
    for (const std::string& line : kReadmeTic) tic << line << "\r\n";
  }
  std::ofstream(uplink_dir + "/outb/139c0002.flo")
      << uplink_dir << "/send/README.TXT\n" << uplink_dir << "/send/AREADME.TIC\n";

  RunningDaemon daemon{board, board.start_binary(binkd, {"-s", node_dir + "/binkd.cfg"}, "C:\\")};
  ASSERT_TRUE(wait_until([&] { return accepts_connections(port); }, 10)) << "the board's binkd does not listen";
  const auto polled = board.run_binary(binkd, {"-p", "-P", "2:5020/2", uplink_dir + "/binkd.cfg"}, "C:\\", {}, 60);
  EXPECT_EQ(polled.exit_code, 0) << polled.out << polled.err;

  const std::string log_path = node_dir + "/binkd.log";
  auto binkd_log = [&] { return host_file_text(log_path); };
  ASSERT_TRUE(wait_until([&] { return binkd_log().find("] rc=") != std::string::npos; }, 60)) << binkd_log();
  const std::string log = binkd_log();
  const std::size_t executing = log.find("executing `cd " + board.host("C:\\bbs") + " && ");
  ASSERT_NE(executing, std::string::npos) << log;
  const std::size_t status = log.find("] rc=", executing);
  EXPECT_EQ(log.substr(status, log.find('\n', status) - status), "] rc=0") << log;
  expect_readme_placed(board);
  EXPECT_EQ(board.list("C:\\insecure"), Lines{});
}

}  // namespace
}  // namespace dromlex::testing
