// The terminal backend on a real terminal: screencheck runs in a detached
// tmux session; tmux types the keys and reports what its pane shows
// (characters as UTF-8, colours as SGR), which must be the screen model's
// picture.

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "common/screen.h"
#include "dos/terminal/screen_check.h"
#include "tests/kit/pane.h"
#include "tests/kit/tmux_session.h"

namespace dromlex::testing {
namespace {

namespace fs = std::filesystem;

// Runs the command in a shell and returns what it wrote to standard output. A pipe that cannot be
// opened gives an empty string, and the exit status is dropped, so a caller has to judge by the
// text.
std::string run_output(const std::string& command) {
  std::string out;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return out;
  std::array<char, 4096> buffer;
  std::size_t n;
  while ((n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0) out.append(buffer.data(), n);
  pclose(pipe);
  return out;
}

// Runs screencheck with TERM=`term` in a rows x cols pane, then records the
// terminal's modes in stty.txt once it has ended. `outside` is the outside
// program that P starts.
void start_screen_check(TmuxSession& session, const std::string& term, int cols = 80,
                        int rows = 25, const std::vector<std::string>& outside = {}) {
  TmuxProgram program;
  // The first argument names the file from which the signal test later reads the process id;
  // anything in `outside` follows as further arguments.
  program.argv = {std::string(DROMLEX_BIN_DIR) + "/screencheck", session.path("pid").string()};
  program.argv.insert(program.argv.end(), outside.begin(), outside.end());
  program.cols = cols;
  program.rows = rows;
  program.env = {{"TERM", term}};
  // The shell creates stty.txt before stty has written to it, so the tests wait until it has
  // content, not merely until it exists.
  program.after_exit = "stty -a >'" + session.path("stty.txt").string() + "'";
  session.start(program);
}

// The expected picture, drawn into a screen in memory without a terminal.
Screen check_picture() {
  Screen screen;
  draw_check_picture(screen);
  return screen;
}

// The modes stty reported after screencheck ended: line editing and echo on.
void expect_modes_restored(const std::string& stty) {
  // The checks below look for words that must be absent and would pass on empty or failed output;
  // "speed" proves that stty really reported.
  ASSERT_NE(stty.find("speed"), std::string::npos) << stty;
  EXPECT_EQ(stty.find("-icanon"), std::string::npos) << stty;
  // The trailing space keeps -echonl and -echoprt, which are normally off, from matching.
  EXPECT_EQ(stty.find("-echo "), std::string::npos) << stty;
  EXPECT_EQ(stty.find("-icrnl"), std::string::npos) << stty;
}

const char* const kTerms[] = {"xterm-256color", "screen"};

class TerminalTest : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override {
    DROMLEX_REQUIRE_TMUX();
  }
};

TEST_P(TerminalTest, ShowsThePictureReadsTheKeysAndRestoresTheTerminal) {
  TmuxSession session;
  start_screen_check(session, GetParam());
  // The prompt shows that the program is up and drawing; a capture taken sooner could catch an
  // empty pane.
  ASSERT_TRUE(session.wait_for_row(22, "Press keys")) << pane_text(session.capture(), 22);
  Screen expected = check_picture();
  SCOPED_TRACE("the picture while running");
  expect_pane_shows(session.capture(), expected, Screen::kRows, Screen::kCols);

  // stty opens the pane's terminal from outside, so the modes are read while screencheck still has
  // them changed.
  std::string stty_running = run_output("stty -a -F " + session.pane_tty());
  EXPECT_NE(stty_running.find("-icanon"), std::string::npos) << stty_running;
  EXPECT_NE(stty_running.find("-echo "), std::string::npos) << stty_running;

  // Each pair holds tmux's name for a key and the name screencheck must echo. The running number
  // tells repeated keys apart: the first F1 gives "Key 1: F1", the last "Key 16: F1".
  const std::pair<const char*, const char*> keys[] = {
      {"F1", "F1"}, {"F2", "F2"}, {"F3", "F3"}, {"F4", "F4"},   {"F5", "F5"},
      {"F6", "F6"}, {"F7", "F7"}, {"F8", "F8"}, {"F9", "F9"},   {"F10", "F10"},
      {"Up", "Cursor Up"}, {"Down", "Cursor Down"}, {"Enter", "Enter"},
      {"y", "Character 121 y"}, {"Left", "Other key"}, {"F1", "F1"},
  };
  int count = 0;
  for (const auto& [key, name] : keys) {
    session.send_keys({key});
    std::string echo = "Key " + std::to_string(++count) + ": " + name;
    ASSERT_TRUE(session.wait_for_row(kKeyEchoRow, echo))
        << key << ": " << pane_text(session.capture(), kKeyEchoRow);
  }

  // The e starts line entry. "a, b" loses its b to the backspace and gains a c, so Enter must
  // yield "a, c".
  session.send_keys({"e", "a, b", "BSpace", "c", "Enter"});
  ASSERT_TRUE(session.wait_for_row(kLineEchoRow, "Line: [a, c]"))
      << pane_text(session.capture(), kLineEchoRow);

  session.send_keys({"q"});
  ASSERT_TRUE(session.wait_until([&] { return !session.read_file("stty.txt").empty(); }));
  expect_modes_restored(session.read_file("stty.txt"));
  // No alternate screen: the picture is still there after the end.
  SCOPED_TRACE("the picture after the end");
  // Keys and a line have been echoed since the first comparison, so this one stops at row 22.
  expect_pane_shows(session.capture(), expected, 22, Screen::kCols);
}

INSTANTIATE_TEST_SUITE_P(Terms, TerminalTest, ::testing::ValuesIn(kTerms));

TEST(TerminalSignals, ModesComeBackWhenASignalEndsTheProgram) {
  DROMLEX_REQUIRE_TMUX();
  for (int signal_number : {SIGTERM, SIGINT, SIGHUP}) {
    SCOPED_TRACE(signal_number);
    // Each signal ends its program, so each needs a session of its own, which also brings a fresh
    // stty.txt.
    TmuxSession session;
    start_screen_check(session, "xterm-256color");
    ASSERT_TRUE(session.wait_for_row(22, "Press keys"));
    // The pid is read only after the prompt has shown; an empty file would make stoi throw.
    pid_t pid = std::stoi(session.read_file("pid"));
    ASSERT_EQ(kill(pid, signal_number), 0);
    ASSERT_TRUE(session.wait_until([&] { return !session.read_file("stty.txt").empty(); }));
    expect_modes_restored(session.read_file("stty.txt"));
  }
}

TEST(TerminalHandOver, AnOutsideProgramGetsTheRestoredTerminalAndTheScreenComesBack) {
  DROMLEX_REQUIRE_TMUX();
  TmuxSession session;
  // The outside program records the modes it got, reads a line from the
  // terminal, then draws over the screen.
  std::string script = "stty -a >" + session.path("handed.txt").string() + "; read line; echo \"$line\" >" +
                       session.path("typed.txt").string() +
                       "; printf '\\033[2J\\033[Hforeign'; : >" + session.path("done").string();
  start_screen_check(session, "xterm-256color", 80, 25, {"sh", "-c", script});
  ASSERT_TRUE(session.wait_for_row(22, "Press keys"));
  session.send_keys({"p"});
  ASSERT_TRUE(session.wait_until([&] { return !session.read_file("handed.txt").empty(); }));
  expect_modes_restored(session.read_file("handed.txt"));
  session.send_keys({"hello", "Enter"});
  // The script creates this file last, so once it exists the typed line is saved and the screen
  // has been overwritten.
  ASSERT_TRUE(session.wait_until([&] { return fs::exists(session.path("done")); }));
  // Enter sends a carriage return, which ends the script's read only because the restored terminal
  // turns it into a newline. The newline in the file comes from echo.
  EXPECT_EQ(session.read_file("typed.txt"), "hello\n");
  // The script's clear erased the prompt, so its return means screencheck has redrawn. Row 1,
  // where "foreign" was written, is shown on failure.
  ASSERT_TRUE(session.wait_for_row(22, "Press keys")) << pane_text(session.capture(), 1);
  expect_pane_shows(session.capture(), check_picture(), 22, Screen::kCols);
  session.send_keys({"y"});
  // The p that started the outside program was key 1, so the count has survived the hand-over.
  EXPECT_TRUE(session.wait_for_row(kKeyEchoRow, "Key 2: Character 121 y"));
}

TEST(TerminalSize, ASmallTerminalShowsTheScreenClippedAndSaysSo) {
  DROMLEX_REQUIRE_TMUX();
  TmuxSession session;
  start_screen_check(session, "xterm-256color", 60, 20);
  // A pane of 20 rows has no row 22 to wait for; the last visible row of the picture serves
  // instead.
  ASSERT_TRUE(session.wait_until([&] { return pane_text(session.capture(), 20).starts_with("15/0"); }));
  expect_pane_shows(session.capture(), check_picture(), 20, 60);
  session.send_keys({"q"});
  ASSERT_TRUE(session.wait_until([&] { return !session.read_file("stty.txt").empty(); }));
  bool said = session.wait_until([&] {
    std::string all;
    // The rows are joined without a separator, so a message wrapped at column 60 can still be
    // found.
    for (int row = 1; row <= 20; ++row) all += pane_text(session.capture(), row);
    return all.find("smaller than 80x25") != std::string::npos;
  });
  EXPECT_TRUE(said);
}

}  // namespace
}  // namespace dromlex::testing
