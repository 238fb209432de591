// A file that takes the place of another reaches the disk first: the
// system calls of a copy over an existing file (doscmd's COPY, as the
// processor places a file) and of dromcfg's save show the new file synced
// before it is renamed or linked into its name, and its directory synced
// after, so that a power cut leaves the old file or the whole new one.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "tests/kit/test_board.h"
#include "tests/kit/text_lines.h"
#include "tests/kit/tmux_session.h"

namespace dromlex::testing {
namespace {

// The traced calls: every sync, and every way a file gets its name.
constexpr const char* kTraced = "trace=fsync,fdatasync,rename,renameat,renameat2,link,linkat";

std::optional<std::string> strace_path() {
  for (const char* path : {"/usr/bin/strace", "/bin/strace"}) {
    if (std::filesystem::exists(path)) return path;
  }
  return std::nullopt;
}

// The strace options that list the traced calls of `program` (and its
// children) into `trace`, each descriptor with its path.
std::vector<std::string> strace_args(const std::string& trace, const std::string& program) {
  return {"-f", "-y", "-o", trace, "-E", "ASAN_OPTIONS=detect_leaks=0", "-e", kTraced, program};
}

std::vector<std::string> read_trace(const std::string& trace) {
  std::ifstream in(trace);
  std::string text((std::istreambuf_iterator<char>(in)), {});
  return split_lines(text, "\n");
}

bool is_sync(const std::string& call) {
  return call.find("fsync(") != std::string::npos || call.find("fdatasync(") != std::string::npos;
}

// The successful calls that gave a file the host path `target` its name.
bool names_target(const std::string& call, const std::string& target) {
  bool naming = call.find("rename") != std::string::npos || call.find("link") != std::string::npos;
  return naming && call.find("\"" + target + "\"") != std::string::npos && call.find(") = 0") != std::string::npos;
}

// In `calls`: the last call that named `target` is preceded by a sync of a
// file in `dir` (the new file, before its name) and followed by a sync of
// `dir` itself.
void expect_synced_around_the_rename(const std::vector<std::string>& calls, const std::string& dir,
                                     const std::string& target) {
  std::optional<std::size_t> naming;
  for (std::size_t i = 0; i < calls.size(); ++i) {
    if (names_target(calls[i], target)) naming = i;
  }
  ASSERT_TRUE(naming) << target << " was never given its name";
  bool file_synced = false;
  for (std::size_t i = 0; i < *naming; ++i) {
    if (is_sync(calls[i]) && calls[i].find("<" + dir + "/") != std::string::npos) file_synced = true;
  }
  bool dir_synced = false;
  for (std::size_t i = *naming + 1; i < calls.size(); ++i) {
    if (is_sync(calls[i]) && calls[i].find("<" + dir + ">") != std::string::npos) dir_synced = true;
  }
  EXPECT_TRUE(file_synced) << "no sync of the new file before: " << calls[*naming];
  EXPECT_TRUE(dir_synced) << "no sync of " << dir << " after: " << calls[*naming];
}

std::string canonical(const std::string& path) { return std::filesystem::canonical(path).string(); }

TEST(SyncedReplacement, ACopyOverAnExistingFileIsOnTheDiskBeforeItTakesItsName) {
  std::optional<std::string> strace = strace_path();
  if (!strace) GTEST_SKIP() << "strace is not installed";
  TestBoard board;
  board.write_file("C:\\BBS\\NEW.ZIP", "the new version");
  board.write_file("C:\\FILES\\NEW.ZIP", "the old version");
  const std::string trace = board.root() + "/copy.trace";
  std::vector<std::string> args = strace_args(trace, std::string(DROMLEX_BIN_DIR) + "/doscmd");
  args.insert(args.end(), {"/C", "COPY", "C:\\BBS\\NEW.ZIP", "C:\\FILES"});
  TestBoard::Result run = board.run_binary(*strace, args, "C:\\BBS");
  ASSERT_EQ(run.exit_code, 0) << run.out << run.err;
  EXPECT_EQ(board.read_file("C:\\FILES\\NEW.ZIP"), "the new version");
  const std::string dir = canonical(board.host("C:\\FILES"));
  expect_synced_around_the_rename(read_trace(trace), dir, dir + "/NEW.ZIP");
}

TEST(SyncedReplacement, DromcfgSavesDromlexCfgToTheDiskBeforeItTakesItsName) {
  DROMLEX_REQUIRE_TMUX();
  std::optional<std::string> strace = strace_path();
  if (!strace) GTEST_SKIP() << "strace is not installed";
  TestBoard board;
  const std::vector<std::string> old_file = {"1", "COPY", "NONE", "N", "Y", "N", "N", "C:\\ARC", "C:\\IN", "N",
                                             "---", "NODELIST", "3", "C:\\FILES"};
  board.write_lines("C:\\BBS\\DROMLEX.CFG", old_file);
  TmuxSession session;
  const std::string trace = session.path("save.trace").string();
  TmuxProgram program;
  program.argv = {*strace};
  for (const std::string& arg : strace_args(trace, std::string(DROMLEX_BIN_DIR) + "/dromcfg")) {
    program.argv.push_back(arg);
  }
  program.env = {{"TERM", "xterm"}, {"DOS_DRIVES", board.dos_drives()}};
  program.cwd = board.host("C:\\BBS");
  session.start(program);
  ASSERT_TRUE(session.wait_for_text("Quit  (F4)"));
  session.send_keys({"F1"});
  ASSERT_TRUE(session.wait_for_text("Help on Help (F3)"));
  session.send_keys({"Enter"});
  session.type("2");
  session.send_keys({"Enter", "F2"});
  ASSERT_TRUE(session.wait_for_text("Quit  (F4)")) << session.row(22);
  session.send_keys({"F4"});
  ASSERT_EQ(session.wait_for_exit(), 0);
  std::vector<std::string> saved = old_file;
  saved[0] = "2";
  EXPECT_EQ(board.read_lines("C:\\BBS\\DROMLEX.CFG"), saved);
  const std::string dir = canonical(board.host("C:\\BBS"));
  expect_synced_around_the_rename(read_trace(trace), dir, dir + "/DROMLEX.CFG");
}

}  // namespace
}  // namespace dromlex::testing
