// dromlex killed at every point where it changes the disk, then run again
// normally: every announced file is then either still in the inbound
// directory with its TIC, or in its area and in the file base, once. The
// kill is a real SIGKILL, delivered by strace at the chosen system call.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/kit/archive_board.h"

namespace dromlex::testing {
namespace {

// The system calls by which a run changes the disk.
const char* const kChanges =
    "write,pwrite64,rename,renameat,renameat2,link,linkat,unlink,unlinkat,mkdir,mkdirat,rmdir,ftruncate";

const Member kReadme = {"README.TXT", "Read me\r\n", ""};

struct Announced {
  std::string tic;
  std::string file;
};

const std::vector<Announced> kAnnounced = {
    {"B0000001.TIC", "A.ZIP"}, {"B0000002.TIC", "B.TXT"}, {"B0000003.TIC", "C.ZIP"}};

// A board in `mode` with a ZIP that has a File_Id.Diz, a plain file, and a
// ZIP that replaces an older file of the area.
void fill(ArchiveBoard& b, const std::string& mode) {
  b.settings.file_mode = mode;
  b.settings.remove_replaced = "Y";
  b.settings.log_level = "2";
  make_archive(b.board, Archiver::zip, "C:\\IN\\A.ZIP", {kReadme, {"FILE_ID.DIZ", "From A\r\n", ""}});
  b.board.write_file("C:\\IN\\B.TXT", "Plain text");
  make_archive(b.board, Archiver::zip, "C:\\IN\\C.ZIP", {kReadme});
  for (std::size_t i = 0; i + 1 < kAnnounced.size(); ++i) {
    b.add_tic(kAnnounced[i].tic, kAnnounced[i].file, "Tic of " + kAnnounced[i].file);
  }
  b.board.write_lines("C:\\IN\\B0000003.TIC",
                      {"File C.ZIP", "Replaces OLD.ZIP", "Desc Tic of C.ZIP", "Area GAMES", "Crc 1A2B3C4D",
                       "Origin 2:2/0", "From 2:2/0"});
  b.board.write_file("C:\\FILES\\GAMES\\OLD.ZIP", "old");
}

std::string strace_path() {
  for (const char* path : {"/usr/bin/strace", "/bin/strace"}) {
    if (std::filesystem::exists(path)) return path;
  }
  return {};
}

// Runs dromlex under strace, killed at the `when`-th disk change (0: not
// killed), the system calls listed into `trace`.
TestBoard::Result run_killed_at(const ArchiveBoard& b, const std::string& strace, int when,
                                const std::string& trace) {
  b.board.write_config("C:\\BBS", b.settings, b.areas);
  // LeakSanitizer cannot run under a tracer; in a sanitizer build the leak
  // check is left to the runs that are not traced.
  std::vector<std::string> args = {"-o", trace, "-E", "ASAN_OPTIONS=detect_leaks=0:abort_on_error=1",
                                   "-e", std::string("trace=") + kChanges};
  if (when > 0) {
    args.push_back("-e");
    args.push_back(std::string("inject=") + kChanges + ":signal=SIGKILL:when=" + std::to_string(when));
  }
  args.push_back(std::string(DROMLEX_BIN_DIR) + "/dromlex");
  args.push_back("C:\\BBS\\RUN.LOG");
  return b.board.run_binary(strace, args, "C:\\BBS");
}

int count_lines(const std::string& path) {
  std::ifstream in(path);
  return static_cast<int>(std::count(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>(), '\n'));
}

// The property, after a kill and a normal run: each announced file is in
// the inbound directory with its TIC, or in the area and once in the file
// base; no TIC is left .DIC.
void expect_nothing_lost(const ArchiveBoard& b, int when) {
  SCOPED_TRACE("killed at change " + std::to_string(when));
  const std::string base = b.file_base();
  const Lines inbound = b.board.list("C:\\IN");
  const Lines area = b.board.list("C:\\FILES\\GAMES");
  auto holds = [](const Lines& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
  };
  for (const Announced& a : kAnnounced) {
    SCOPED_TRACE(a.file);
    const bool waiting = holds(inbound, a.file) && holds(inbound, a.tic);
    std::size_t entries = 0;
    for (std::size_t at = base.find(a.file + " "); at != std::string::npos; at = base.find(a.file + " ", at + 1)) {
      if (at == 0 || base[at - 1] == '\n') ++entries;
    }
    const bool registered = holds(area, a.file) && entries == 1;
    EXPECT_LE(entries, 1u) << base;
    std::string seen = base;
    for (const std::string& name : inbound) seen += " IN:" + name;
    for (const std::string& name : area) seen += " AREA:" + name;
    EXPECT_TRUE(waiting || registered) << seen;
  }
  for (const std::string& name : inbound) EXPECT_EQ(name.find(".DIC"), std::string::npos) << name;
}

class KillPointTest : public ::testing::TestWithParam<const char*> {};

TEST_P(KillPointTest, NothingAnnouncedIsLostOrRegisteredTwice) {
  const std::string strace = strace_path();
  if (strace.empty()) GTEST_SKIP() << "strace is not installed";
  const std::string mode = GetParam();
  int changes = 0;
  {
    ArchiveBoard b;
    fill(b, mode);
    const std::string trace = b.board.root() + "/trace.txt";
    ASSERT_EQ(run_killed_at(b, strace, 0, trace).exit_code, 0);
    changes = count_lines(trace);
    ASSERT_GT(changes, 10);
  }
  // About 40 kill points spread over the whole run, the first and the last
  // change among them.
  std::vector<int> kill_points;
  for (int when = 1; when < changes; when += std::max(1, changes / 40)) kill_points.push_back(when);
  kill_points.push_back(changes);
  for (int when : kill_points) {
    ArchiveBoard b;
    fill(b, mode);
    run_killed_at(b, strace, when, b.board.root() + "/trace.txt");
    b.board.write_config("C:\\BBS", b.settings, b.areas);
    TestBoard::Result again = b.board.run("dromlex", {"C:\\BBS\\RUN.LOG"}, "C:\\BBS");
    EXPECT_EQ(again.exit_code, 0) << "killed at change " << when << ": " << again.err;
    expect_nothing_lost(b, when);
  }
}

INSTANTIATE_TEST_SUITE_P(BothModes, KillPointTest, ::testing::Values("COPY", "DELETE"));

}  // namespace
}  // namespace dromlex::testing
