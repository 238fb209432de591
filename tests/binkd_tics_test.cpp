// Today's TICs through two real binkd mailers on 127.0.0.1: an uplink node
// sends files and TICs to the board in password-protected sessions, and the
// board's binkd runs dromlex from its exec hook after each session. TICs in
// a current producer's order and in the standard's keyword order, under
// hex names in lower case, with LF line ends, are placed and imported with
// their descriptions and Replaces; a TIC sent a session before its file is
// placed after the file's session; a file whose Crc is wrong is not
// placed; with a links file a wrong TIC password is set aside and a right
// one placed.

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/kit/binkd_node.h"
#include "tests/kit/expected_log.h"
#include "tests/kit/keyword_tic_kit.h"
#include "tests/kit/required_tool.h"
#include "tests/kit/test_board.h"

namespace dromlex {
namespace {

using namespace testing;

// A TIC in the order one widely used producer writes it, LF line ends.
std::string producer_tic(const std::string& file, const std::string& bytes, const std::string& area,
                         const std::vector<std::string>& body, const std::string& password = "Secret") {
  std::string text = "Created by HTick, written by the ticker's authors\nFile " + file + "\nArea " + area +
                     "\nAreadesc Files of " + area + "\n";
  for (const std::string& line : body) text += line + "\n";
  return text + "From 2:5020/1\nTo 2:5020/2\nOrigin 2:5020/1\nSize " + std::to_string(bytes.size()) +
         "\nDate 1703246400\nCrc " + crc32_hex(bytes, true) + "\nPath 2:5020/1 1703246400 Fri Dec 22 12:00:00 2023 UTC\n" +
         "Seenby 2:5020/2\nPw " + password + "\n";
}

// The same in the keyword order of the TIC standard, CR LF line ends.
std::string standard_tic(const std::string& file, const std::string& bytes, const std::string& area,
                         const std::vector<std::string>& body) {
  std::string text = "Area " + area + "\r\nAreadesc Files of " + area + "\r\nOrigin 2:5020/1\r\nFrom 2:5020/1\r\n" +
                     "To 2:5020/2\r\nFile " + file + "\r\nLfile " + file + "\r\nSize " + std::to_string(bytes.size()) +
                     "\r\nDate 1703246400\r\n";
  for (const std::string& line : body) text += line + "\r\n";
  return text + "Crc " + crc32_hex(bytes) + "\r\nCreated by a ticker\r\nPath 2:5020/1 1703246400\r\nSeenby 2:5020/2\r\n" +
         "Pw SECRET\r\n";
}

class BinkdTics : public ::testing::Test {
 protected:
  void SetUp() override {
    DROMLEX_REQUIRE_TOOL(kBinkd, "binkd");
    board_.add_drive('L');
    for (const char* dir : {"C:\\bbs\\binkd\\outb", "C:\\inb", "C:\\insecure", "C:\\FILES\\NODEDIFF",
                            "C:\\FILES\\UTILS", "L:\\"}) {
      board_.make_dirs(dir);
    }
    Settings settings = basic_settings();
    settings.file_mode = "DELETE";
    settings.remove_replaced = "Y";
    settings.inbound_path = "C:\\INB";
    board_.write_config("C:\\bbs", settings,
                        {{"NODEDIFF", "1", "", "C:\\FILES\\NODEDIFF"}, {"UTILS", "2", "", "C:\\FILES\\UTILS"}});
    for (const char* dir : {"outb", "inb", "send"}) std::filesystem::create_directories(uplink_ + "/" + dir);

    const int port = free_port();
    const std::string node = board_.host("C:\\bbs\\binkd");
    board_.write_file("C:\\bbs\\binkd\\binkd.cfg",
                      binkd_config(node, 2,
                                   {"listen 127.0.0.1:" + std::to_string(port), "node 2:5020/1@fidonet - SECRET",
                                    "inbound " + board_.host("C:\\inb"),
                                    "inbound-nonsecure " + board_.host("C:\\insecure"),
                                    "exec \"cd " + board_.host("C:\\bbs") + " && DOS_DRIVES='" + board_.dos_drives() +
                                        "' " + DROMLEX_BIN_DIR + "/dromlex L:/DROMLEX.LOG\" *"}));
    std::ofstream(uplink_ + "/binkd.cfg")
        << binkd_config(uplink_, 1,
                        {"inbound " + uplink_ + "/inb", "inbound-nonsecure " + uplink_ + "/inb",
                         "node 2:5020/2@fidonet 127.0.0.1:" + std::to_string(port) + " SECRET"});
    board_log_ = node + "/binkd.log";
    daemon_.emplace(board_, board_.start_binary(kBinkd, {"-s", node + "/binkd.cfg"}, "C:\\"));
    ASSERT_TRUE(wait_until([&] { return accepts_connections(port); }, 10))
        << "the board's binkd does not listen: " << host_file_text(board_log_)
        << host_file_text(daemon_->started.err_path);
  }

  // A file the uplink sends in its next session.
  void to_send(const std::string& name, const std::string& bytes) {
    std::ofstream(uplink_ + "/send/" + name, std::ios::binary) << bytes;
    std::ofstream(uplink_ + "/outb/139c0002.flo", std::ios::app) << "^" << uplink_ << "/send/" << name << "\n";
  }

  // One session: the uplink polls the board and sends what it has; returns
  // once the board's binkd has run dromlex after it and logged its status.
  void session() {
    ++sessions_;
    const auto polled = board_.run_binary(kBinkd, {"-p", "-P", "2:5020/2", uplink_ + "/binkd.cfg"}, "C:\\", {}, 60);
    ASSERT_EQ(polled.exit_code, 0) << polled.out << polled.err;
    auto statuses = [&] {
      const std::string log = host_file_text(board_log_);
      int count = 0;
      for (std::size_t at = log.find("] rc="); at != std::string::npos; at = log.find("] rc=", at + 1)) ++count;
      return count;
    };
    ASSERT_TRUE(wait_until([&] { return statuses() >= sessions_; }, 60)) << host_file_text(board_log_);
    const std::string log = host_file_text(board_log_);
    const std::size_t last = log.rfind("] rc=");
    EXPECT_EQ(log.substr(last, log.find('\n', last) - last), "] rc=0") << log;
  }

  // The last run's lines of the activity log, from its mode line on.
  Lines last_run() const { return last_run_block(mask_times(board_.read_lines("L:\\DROMLEX.LOG"))); }

  std::string file_base(const std::string& area) const { return board_.run("rafile", {"list", area}, "C:\\bbs").out; }

  void import_existing(const std::string& dos_dir, const std::string& name, const std::string& area) {
    import_into_file_base(board_, "C:\\bbs", dos_dir, name, area);
  }

  TestBoard board_;
  std::string uplink_ = board_.root() + "/uplink";
  std::string board_log_;
  std::optional<RunningDaemon> daemon_;
  int sessions_ = 0;
};

TEST_F(BinkdTics, TodaysTicsArriveThroughTheMailer) {
  import_existing("C:\\FILES\\NODEDIFF", "NODEDIFF.A38", "1");
  import_existing("C:\\FILES\\UTILS", "TOOLS1.ZIP", "2");
  import_existing("C:\\FILES\\UTILS", "TOOLS2.ZIP", "2");
  const std::string diff(3000, 'd');
  const std::string tools(7000, 't');
  const std::string nodelist(5000, 'n');
  to_send("nodediff.a45", diff);
  to_send("0f3a9b12.tic", producer_tic("nodediff.a45", diff, "nodediff",
                                       {"Desc Nodelist difference, day 045", "Replaces nodediff.a38"}));
  to_send("tools3.zip", tools);
  to_send("a1b2c3d4.tic", standard_tic("tools3.zip", tools, "UTILS",
                                       {"Desc Tools, third release", "Ldesc Needs a 386", "Ldesc and DOS 5",
                                        "Replaces TOOLS1.ZIP", "Replaces tools2.zip"}));
  // Announced now, sent in the next session.
  to_send("5e6f7a8b.tic", producer_tic("nodelist.z45", nodelist, "NODEDIFF", {"Desc Nodelist, day 045"}));
  // Damaged on its way: the TIC's Crc is that of other bytes.
  to_send("damaged.zip", std::string(7000, 'x'));
  to_send("c0ffee01.tic", producer_tic("damaged.zip", std::string(7000, 'y'), "UTILS", {"Desc Damaged"}));
  session();

  const Lines first = last_run();
  auto holds = [](const Lines& log, const std::string& line) {
    return std::find(log.begin(), log.end(), line) != log.end();
  };
  EXPECT_TRUE(holds(first, "hh:mm:ss  ** Processing 0F3A9B12.TIC (read by keywords)"));
  EXPECT_TRUE(holds(first, "hh:mm:ss  $$ Killing file nodediff.a38 using Rafile.Exe."));
  EXPECT_TRUE(holds(first, "hh:mm:ss  ** Processing A1B2C3D4.TIC (read by keywords)"));
  EXPECT_TRUE(holds(first, "hh:mm:ss  $$ Killing file TOOLS1.ZIP using Rafile.Exe."));
  EXPECT_TRUE(holds(first, "hh:mm:ss  $$ Killing file tools2.zip using Rafile.Exe."));
  EXPECT_TRUE(holds(first, "hh:mm:ss  ?? nodelist.z45 was not found in the inbound directory!"));
  EXPECT_TRUE(holds(first, "hh:mm:ss  ?? damaged.zip is not the file C0FFEE01.TIC announces: expected size 7000, CRC " +
                               std::string("3C92FE6F") + ", found size 7000, CRC 7FA2C3A1!"))
      << ::testing::PrintToString(first);
  EXPECT_EQ(board_.list("C:\\inb"), (std::vector<std::string>{"5E6F7A8B.BIC", "c0ffee01.tic", "damaged.zip"}));
  EXPECT_EQ(board_.list("C:\\FILES\\NODEDIFF"), std::vector<std::string>{"NODEDIFF.A45"});
  EXPECT_EQ(board_.list("C:\\FILES\\UTILS"), std::vector<std::string>{"TOOLS3.ZIP"});
  EXPECT_EQ(file_base("1"), "NODEDIFF.A45 Nodelist difference, day 045\r\n");
  EXPECT_EQ(file_base("2"), "TOOLS3.ZIP   Tools, third release, Needs a 386, and DOS 5\r\n");

  // The file announced in the first session comes in the second.
  to_send("nodelist.z45", nodelist);
  session();
  EXPECT_TRUE(holds(last_run(), "hh:mm:ss  !! nodelist.z45 has arrived: 5E6F7A8B.BIC is taken back as 5E6F7A8B.TIC."));
  EXPECT_EQ(board_.list("C:\\FILES\\NODEDIFF"), (std::vector<std::string>{"NODEDIFF.A45", "NODELIST.Z45"}));
  EXPECT_EQ(file_base("1"), "NODEDIFF.A45 Nodelist difference, day 045\r\nNODELIST.Z45 Nodelist, day 045\r\n");

  // With a links file, a TIC with a wrong password is set aside, one with
  // the right one (in another case) placed.
  board_.write_lines("C:\\bbs\\DROMLEX.LNK", {"; the uplink", "Link 2:5020/1 SECRET Replaces"});
  const std::string games(900, 'g');
  to_send("games.zip", games);
  to_send("0000a001.tic", producer_tic("games.zip", games, "UTILS", {"Desc Games"}, "guessed"));
  to_send("more.zip", games + "m");
  to_send("0000a002.tic", producer_tic("more.zip", games + "m", "UTILS", {"Desc More"}, "secret"));
  session();
  const Lines third = last_run();
  EXPECT_TRUE(holds(third, "hh:mm:ss  ?? 0000A001.TIC from 2:5020/1 carries a wrong TIC password!"));
  for (const std::string& line : third) EXPECT_EQ(line.find("guessed"), std::string::npos) << line;
  EXPECT_EQ(board_.list("C:\\FILES\\UTILS"), (std::vector<std::string>{"MORE.ZIP", "TOOLS3.ZIP"}));
  EXPECT_EQ(board_.list("C:\\inb"), (std::vector<std::string>{"0000A001.SIC", "c0ffee01.tic", "damaged.zip", "games.zip"}));
  EXPECT_EQ(board_.list("C:\\insecure"), std::vector<std::string>{});
}

}  // namespace
}  // namespace dromlex
