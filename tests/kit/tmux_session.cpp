/*
 * Drives a private tmux server through its command line. Calls to the server go through tmux(),
 * which quotes the arguments, runs them by popen and returns the output. start() hands the pane a
 * shell command that runs the program and then records its exit status in the scratch directory,
 * where exit_status() looks for it; screen contents come from capture-pane instead. The waits
 * repeat these reads until they succeed or time runs out, as nothing signals a change.
 */
#include "tests/kit/tmux_session.h"

#include <stdlib.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <thread>

#include "tests/kit/text_lines.h"

namespace dromlex::testing {
namespace {

namespace fs = std::filesystem;

// Inside single quotes the shell takes every character literally except the quote itself, so that
// one closes the string, adds an escaped quote and reopens it: it's becomes 'it'\''s'.
std::string shell_quoted(std::string_view text) {
  std::string out = "'";
  for (char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

std::string shell_words(const std::vector<std::string>& words) {
  std::string out;
  for (const std::string& word : words) out += (out.empty() ? "" : " ") + shell_quoted(word);
  return out;
}

// The shell command the pane runs: the program, its exit status recorded
// (written whole, then renamed, so a reader never sees half of it), the
// after-exit command, then a sleep that keeps the pane as the program left
// it.
std::string pane_command(const TmuxProgram& program, const TmuxSession& session) {
  // env takes the name=value words up to the first word without "=", which it runs as the program,
  // so the variables reach the program but not after_exit.
  std::vector<std::string> words = {"env"};
  for (const auto& [name, value] : program.env) words.push_back(name + "=" + value);
  words.insert(words.end(), program.argv.begin(), program.argv.end());
  std::string part = shell_quoted(session.path("exit-status.part").string());
  std::string status = shell_quoted(session.path("exit-status").string());
  std::string command = shell_words(words) + "; echo $? >" + part + "; mv " + part + " " + status;
  // Left unquoted on purpose: unlike the program's words, this is shell text and may hold
  // redirections.
  if (!program.after_exit.empty()) command += "; " + program.after_exit;
  return command + "; exec sleep 86400";
}

}  // namespace

bool tmux_installed() { return std::system("tmux -V >/dev/null 2>&1") == 0; }

bool running_in_ci() {
  const char* ci = std::getenv("CI");
  if (!ci) return false;
  std::string value = ci;
  return !value.empty() && value != "0" && value != "false";
}

TmuxSession::TmuxSession() {
  // mkdtemp replaces the X's in this string in place, so `pattern` is the real directory name
  // afterwards.
  std::string pattern = (fs::temp_directory_path() / "dromlex-tmux-XXXXXX").string();
  if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make " + pattern);
  dir_ = pattern;
  // The status line would take a row from the pane. /bin/sh is set because the pane command relies
  // on its quoting rules and on $?.
  std::ofstream(dir_ / "tmux.conf") << "set -g status off\nset -g default-shell /bin/sh\n";
}

TmuxSession::~TmuxSession() {
  // The server must be stopped while its socket still exists, as tmux reaches it through that
  // file. After hang_up() this finds no server, and the failure is ignored.
  tmux({"kill-server"});
  std::error_code ignored;
  // The overload with an error code does not throw on a failed removal, which in a destructor
  // would end the test process.
  fs::remove_all(dir_, ignored);
}

void TmuxSession::start(const TmuxProgram& program) {
  if (program.argv.empty()) throw std::invalid_argument("TmuxSession::start: no program");
  fs::path cwd = program.cwd.empty() ? fs::current_path() : program.cwd;
  int status = 0;
  // The session name "t" is the target that the other methods pass with -t. The pane command goes
  // in as one argument, which tmux hands to the shell whole.
  tmux({"new-session", "-d", "-x", std::to_string(program.cols), "-y",
        std::to_string(program.rows), "-s", "t", "-c", cwd.string(), pane_command(program, *this)},
       &status);
  if (status != 0) throw std::runtime_error("tmux new-session failed for " + program.argv[0]);
}

void TmuxSession::send_keys(const std::vector<std::string>& keys) {
  std::vector<std::string> args = {"send-keys", "-t", "t"};
  args.insert(args.end(), keys.begin(), keys.end());
  tmux(args);
}

void TmuxSession::type(std::string_view text) {
  // -l turns off key names, so "Enter" is typed as five letters.
  tmux({"send-keys", "-t", "t", "-l", std::string(text)});
}

std::vector<std::string> TmuxSession::lines() const {
  return split_lines(tmux({"capture-pane", "-t", "t", "-p"}), "\n");
}

std::string TmuxSession::row(int row) const {
  std::vector<std::string> rows = lines();
  // Rows count from 1, so row 1 is rows[0]; 0, negative numbers and rows past the end give an
  // empty string.
  return row >= 1 && row <= static_cast<int>(rows.size()) ? rows[row - 1] : std::string();
}

// -e keeps the escape sequences for colours and attributes, which lines() leaves out.
Pane TmuxSession::capture() const { return parse_pane(tmux({"capture-pane", "-t", "t", "-e", "-p"})); }

bool TmuxSession::wait_until(const std::function<bool()>& done,
                             std::chrono::milliseconds timeout) const {
  auto deadline = std::chrono::steady_clock::now() + timeout;
  // The condition is tested before the clock, so `done` runs at least once even with a timeout of
  // 0.
  while (!done()) {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return true;
}

bool TmuxSession::wait_for_text(std::string_view text, std::chrono::milliseconds timeout) const {
  return wait_until(
      [&] {
        for (const std::string& line : lines()) {
          if (line.find(text) != std::string::npos) return true;
        }
        return false;
      },
      timeout);
}

bool TmuxSession::wait_for_row(int row_number, std::string_view prefix,
                               std::chrono::milliseconds timeout) const {
  return wait_until([&] { return row(row_number).starts_with(prefix); }, timeout);
}

std::optional<int> TmuxSession::exit_status() const {
  std::string text = read_file("exit-status");
  // The file appears by rename with its content complete, so empty text means that no status has
  // been recorded yet. stoi stops at the newline that echo wrote.
  if (text.empty()) return std::nullopt;
  return std::stoi(text);
}

std::optional<int> TmuxSession::wait_for_exit(std::chrono::milliseconds timeout) const {
  // The result can be dropped: after a timeout the read below finds no status and returns nothing,
  // unless the program has ended in between.
  wait_until([&] { return exit_status().has_value(); }, timeout);
  return exit_status();
}

void TmuxSession::hang_up() { tmux({"kill-server"}); }

std::string TmuxSession::pane_tty() const {
  std::string tty = tmux({"display-message", "-p", "-t", "t", "#{pane_tty}"});
  while (!tty.empty() && tty.back() == '\n') tty.pop_back();
  return tty;
}

std::string TmuxSession::read_file(const std::string& name) const {
  std::ifstream in(path(name), std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string TmuxSession::tmux(const std::vector<std::string>& args, int* status) const {
  // -S selects this session's own server and -f its own configuration, so the user's tmux settings
  // do not change what a test sees.
  std::vector<std::string> words = {"tmux", "-S", socket(), "-f", path("tmux.conf").string()};
  words.insert(words.end(), args.begin(), args.end());
  // Error text is dropped, so a caller learns of a failure through `status` or from empty output.
  std::string command = shell_words(words) + " 2>/dev/null";
  std::string out;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) {
    if (status) *status = -1;
    return out;
  }
  std::array<char, 4096> buffer;
  std::size_t n;
  while ((n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0) out.append(buffer.data(), n);
  int raw = pclose(pipe);
  // -1 stands for a command that did not exit normally, as it does above for a pipe that could not
  // be opened.
  if (status) *status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  return out;
}

}  // namespace dromlex::testing
