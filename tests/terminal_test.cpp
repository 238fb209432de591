// The terminal backend on a real terminal: screencheck runs in a detached
// tmux session; tmux types the keys and reports what its pane shows
// (characters as UTF-8, colours as SGR), which must be the screen model's
// picture.

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "common/screen.h"
#include "dos/terminal/cp437.h"
#include "dos/terminal/screen_check.h"

namespace dromlex {
namespace {

namespace fs = std::filesystem;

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

std::string shell_quoted(const std::string& text) {
  std::string out = "'";
  for (char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

bool tmux_available() { return std::system("tmux -V >/dev/null 2>&1") == 0; }

// A cell as the pane shows it: the character and the SGR colour codes
// (30-37/90-97 and 40-47; -1 for the terminal's default).
struct PaneCell {
  char32_t ch = U' ';
  int fg = -1;
  int bg = -1;
};
using Pane = std::vector<std::vector<PaneCell>>;

char32_t next_code_point(const std::string& s, std::size_t& i) {
  unsigned char lead = static_cast<unsigned char>(s[i++]);
  int extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
  char32_t cp = extra ? lead & (0x3F >> extra) : lead;
  for (int k = 0; k < extra && i < s.size(); ++k) cp = (cp << 6) | (s[i++] & 0x3F);
  return cp;
}

void apply_sgr(const std::string& params, int& fg, int& bg) {
  std::vector<int> codes;
  std::stringstream in(params);
  std::string part;
  while (std::getline(in, part, ';')) codes.push_back(part.empty() ? 0 : std::stoi(part));
  if (codes.empty()) codes.push_back(0);
  for (std::size_t k = 0; k < codes.size(); ++k) {
    int c = codes[k];
    if (c == 0) fg = bg = -1;
    else if ((c >= 30 && c <= 37) || (c >= 90 && c <= 97)) fg = c;
    else if (c == 39) fg = -1;
    else if (c >= 40 && c <= 47) bg = c;
    else if (c == 49) bg = -1;
    else if (c == 38 || c == 48) k += (k + 1 < codes.size() && codes[k + 1] == 5) ? 2 : 4;
  }
}

// Reads `capture-pane -e -p` output; the SGR state runs on across lines.
Pane parse_pane(const std::string& text) {
  Pane pane(1);
  int fg = -1, bg = -1;
  for (std::size_t i = 0; i < text.size();) {
    if (text[i] == '\n') {
      pane.emplace_back();
      ++i;
    } else if (text[i] == '\x1b' && i + 1 < text.size() && text[i + 1] == '[') {
      std::size_t end = text.find_first_of("ABCDEFGHJKSTfmhlsu", i + 2);
      if (end == std::string::npos) break;
      if (text[end] == 'm') apply_sgr(text.substr(i + 2, end - i - 2), fg, bg);
      i = end + 1;
    } else {
      pane.back().push_back(PaneCell{next_code_point(text, i), fg, bg});
    }
  }
  return pane;
}

// The SGR code of each screen colour, in the screen's numbering.
constexpr int kForegroundSgr[16] = {30, 34, 32, 36, 31, 35, 33, 37,
                                    90, 94, 92, 96, 91, 95, 93, 97};
constexpr int kBackgroundSgr[8] = {40, 44, 42, 46, 41, 45, 43, 47};

std::string pane_text(const Pane& pane, int row) {
  std::string out;
  if (row - 1 >= static_cast<int>(pane.size())) return out;
  for (const PaneCell& cell : pane[row - 1]) append_utf8(out, cell.ch);
  return out;
}

// Compares the pane with the screen over rows x cols; blanks at a row's end
// may be missing from the capture (tmux drops them).
void expect_pane_shows(const Pane& pane, const Screen& screen, int rows, int cols) {
  for (int row = 1; row <= rows; ++row) {
    const auto& line = row - 1 < static_cast<int>(pane.size()) ? pane[row - 1]
                                                               : std::vector<PaneCell>{};
    for (int col = 1; col <= cols; ++col) {
      Cell cell = screen.cell(row, col);
      if (col - 1 >= static_cast<int>(line.size())) {
        EXPECT_EQ(cell.ch, ' ') << "row " << row << " col " << col << " missing";
        continue;
      }
      const PaneCell& shown = line[col - 1];
      EXPECT_EQ(shown.ch, cp437_to_unicode(cell.ch)) << "row " << row << " col " << col;
      EXPECT_EQ(shown.bg, kBackgroundSgr[cell.background]) << "row " << row << " col " << col;
      if (cell.ch != ' ') {
        EXPECT_EQ(shown.fg, kForegroundSgr[cell.foreground]) << "row " << row << " col " << col;
      }
    }
  }
}

class TmuxSession {
 public:
  TmuxSession() : dir_(fs::temp_directory_path() / ("dromlex-terminal-" + unique())) {
    fs::create_directories(dir_);
    socket_ = "dromlex-test-" + unique();
    std::ofstream(dir_ / "tmux.conf") << "set -g status off\n";
  }
  ~TmuxSession() {
    run_output(tmux() + " kill-server 2>/dev/null");
    std::error_code ignored;
    fs::remove_all(dir_, ignored);
  }

  // Runs screencheck with TERM=`term` in a rows x cols pane, then records
  // the terminal's modes in stty.txt once it has ended; the pane stays as
  // the program left it until the session ends.
  // `outside` is the outside program that P starts, as shell words.
  void start(const std::string& term, int cols = 80, int rows = 25,
             const std::string& outside = "") {
    std::string program = std::string(DROMLEX_BIN_DIR) + "/screencheck";
    std::string command = "env TERM=" + term + " " + shell_quoted(program) + " " +
                          shell_quoted(path("pid").string()) + " " + outside + "; stty -a >" +
                          shell_quoted(path("stty.txt").string()) + "; exec sleep 60";
    run_output(tmux() + " -f " + shell_quoted(path("tmux.conf").string()) + " new-session -d -x " +
               std::to_string(cols) + " -y " + std::to_string(rows) + " -s t " +
               shell_quoted(command));
  }
  void send_keys(const std::string& keys) { run_output(tmux() + " send-keys -t t " + keys); }
  Pane capture() { return parse_pane(run_output(tmux() + " capture-pane -t t -e -p")); }
  std::string pane_tty() {
    std::string tty = run_output(tmux() + " display-message -p -t t '#{pane_tty}'");
    while (!tty.empty() && tty.back() == '\n') tty.pop_back();
    return tty;
  }
  fs::path path(const std::string& name) const { return dir_ / name; }

  // Polls the pane until `row` shows `text` at its start (about 5 s).
  bool wait_for_row(int row, const std::string& text) {
    return wait_until([&] { return pane_text(capture(), row).starts_with(text); });
  }
  bool wait_until(const std::function<bool()>& done) {
    for (int i = 0; i < 500; ++i) {
      if (done()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
  }
  std::string read_file(const std::string& name) {
    std::ifstream in(path(name));
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

 private:
  static std::string unique() {
    static int counter = 0;
    return std::to_string(getpid()) + "-" + std::to_string(++counter);
  }
  std::string tmux() const { return "tmux -L " + socket_; }
  fs::path dir_;
  std::string socket_;
};

Screen check_picture() {
  Screen screen;
  draw_check_picture(screen);
  return screen;
}

// The modes stty reported after screencheck ended: line editing and echo on.
void expect_modes_restored(const std::string& stty) {
  ASSERT_NE(stty.find("speed"), std::string::npos) << stty;
  EXPECT_EQ(stty.find("-icanon"), std::string::npos) << stty;
  EXPECT_EQ(stty.find("-echo "), std::string::npos) << stty;
  EXPECT_EQ(stty.find("-icrnl"), std::string::npos) << stty;
}

const char* const kTerms[] = {"xterm-256color", "screen"};

class TerminalTest : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override {
    if (!tmux_available()) GTEST_SKIP() << "tmux is not installed";
  }
};

TEST_P(TerminalTest, ShowsThePictureReadsTheKeysAndRestoresTheTerminal) {
  TmuxSession session;
  session.start(GetParam());
  ASSERT_TRUE(session.wait_for_row(22, "Press keys")) << pane_text(session.capture(), 22);
  Screen expected = check_picture();
  SCOPED_TRACE("the picture while running");
  expect_pane_shows(session.capture(), expected, Screen::kRows, Screen::kCols);

  std::string stty_running = run_output("stty -a -F " + session.pane_tty());
  EXPECT_NE(stty_running.find("-icanon"), std::string::npos) << stty_running;
  EXPECT_NE(stty_running.find("-echo "), std::string::npos) << stty_running;

  const std::pair<const char*, const char*> keys[] = {
      {"F1", "F1"}, {"F2", "F2"}, {"F3", "F3"}, {"F4", "F4"},   {"F5", "F5"},
      {"F6", "F6"}, {"F7", "F7"}, {"F8", "F8"}, {"F9", "F9"},   {"F10", "F10"},
      {"Up", "Cursor Up"}, {"Down", "Cursor Down"}, {"Enter", "Enter"},
      {"y", "Character 121 y"}, {"Left", "Other key"}, {"F1", "F1"},
  };
  int count = 0;
  for (const auto& [key, name] : keys) {
    session.send_keys(key);
    std::string echo = "Key " + std::to_string(++count) + ": " + name;
    ASSERT_TRUE(session.wait_for_row(kKeyEchoRow, echo))
        << key << ": " << pane_text(session.capture(), kKeyEchoRow);
  }

  session.send_keys("e 'a, b' BSpace c Enter");
  ASSERT_TRUE(session.wait_for_row(kLineEchoRow, "Line: [a, c]"))
      << pane_text(session.capture(), kLineEchoRow);

  session.send_keys("q");
  ASSERT_TRUE(session.wait_until([&] { return !session.read_file("stty.txt").empty(); }));
  expect_modes_restored(session.read_file("stty.txt"));
  // No alternate screen: the picture is still there after the end.
  SCOPED_TRACE("the picture after the end");
  expect_pane_shows(session.capture(), expected, 22, Screen::kCols);
}

INSTANTIATE_TEST_SUITE_P(Terms, TerminalTest, ::testing::ValuesIn(kTerms));

TEST(TerminalSignals, ModesComeBackWhenASignalEndsTheProgram) {
  if (!tmux_available()) GTEST_SKIP() << "tmux is not installed";
  for (int signal_number : {SIGTERM, SIGINT, SIGHUP}) {
    SCOPED_TRACE(signal_number);
    TmuxSession session;
    session.start("xterm-256color");
    ASSERT_TRUE(session.wait_for_row(22, "Press keys"));
    pid_t pid = std::stoi(session.read_file("pid"));
    ASSERT_EQ(kill(pid, signal_number), 0);
    ASSERT_TRUE(session.wait_until([&] { return !session.read_file("stty.txt").empty(); }));
    expect_modes_restored(session.read_file("stty.txt"));
  }
}

TEST(TerminalHandOver, AnOutsideProgramGetsTheRestoredTerminalAndTheScreenComesBack) {
  if (!tmux_available()) GTEST_SKIP() << "tmux is not installed";
  TmuxSession session;
  // The outside program records the modes it got, reads a line from the
  // terminal, then draws over the screen.
  std::string script = "stty -a >" + session.path("handed.txt").string() + "; read line; echo \"$line\" >" +
                       session.path("typed.txt").string() +
                       "; printf '\\033[2J\\033[Hforeign'; : >" + session.path("done").string();
  session.start("xterm-256color", 80, 25, "sh -c " + shell_quoted(script));
  ASSERT_TRUE(session.wait_for_row(22, "Press keys"));
  session.send_keys("p");
  ASSERT_TRUE(session.wait_until([&] { return !session.read_file("handed.txt").empty(); }));
  expect_modes_restored(session.read_file("handed.txt"));
  session.send_keys("hello Enter");
  ASSERT_TRUE(session.wait_until([&] { return fs::exists(session.path("done")); }));
  EXPECT_EQ(session.read_file("typed.txt"), "hello\n");
  ASSERT_TRUE(session.wait_for_row(22, "Press keys")) << pane_text(session.capture(), 1);
  expect_pane_shows(session.capture(), check_picture(), 22, Screen::kCols);
  session.send_keys("y");
  EXPECT_TRUE(session.wait_for_row(kKeyEchoRow, "Key 2: Character 121 y"));
}

TEST(TerminalSize, ASmallTerminalShowsTheScreenClippedAndSaysSo) {
  if (!tmux_available()) GTEST_SKIP() << "tmux is not installed";
  TmuxSession session;
  session.start("xterm-256color", 60, 20);
  ASSERT_TRUE(session.wait_until([&] { return pane_text(session.capture(), 20).starts_with("15/0"); }));
  expect_pane_shows(session.capture(), check_picture(), 20, 60);
  session.send_keys("q");
  ASSERT_TRUE(session.wait_until([&] { return !session.read_file("stty.txt").empty(); }));
  bool said = session.wait_until([&] {
    std::string all;
    for (int row = 1; row <= 20; ++row) all += pane_text(session.capture(), row);
    return all.find("smaller than 80x25") != std::string::npos;
  });
  EXPECT_TRUE(said);
}

}  // namespace
}  // namespace dromlex
