#pragma once
// A program on a real terminal for tests: tmux runs it in a detached session
// on a server of the session's own (its socket in the session's scratch
// directory, `tmux -S`), so tests never touch another tmux server and leave
// nothing behind, and reports what its pane shows. The pane stays as the
// program left it after it ends, until the session object goes.
//
//   TmuxSession session;
//   TmuxProgram program;
//   program.argv = {bin + "/dromcfg"};
//   program.env = {{"TERM", "xterm"}};
//   session.start(program);
//   ASSERT_TRUE(session.wait_for_text("Main menu"));
//   session.send_keys({"F10", "Down", "Enter"});
//   session.type("hello, world");
//   ASSERT_EQ(session.wait_for_exit(), 0);
//
// A test that needs tmux starts with DROMLEX_REQUIRE_TMUX().

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tests/kit/pane.h"

namespace dromlex::testing {

// tmux answers `tmux -V`.
bool tmux_installed();
// The environment variable CI is set (and not "0" or "false"): the
// README's commands have installed tmux, so tests may not skip for its lack.
bool running_in_ci();

// How long the waits below poll by default.
inline constexpr std::chrono::milliseconds kPaneTimeout{10000};

// What a session runs.
struct TmuxProgram {
  // The program (a host path, or a name looked up in PATH) and its
  // arguments; none are interpreted by a shell.
  std::vector<std::string> argv;
  int cols = 80;
  int rows = 25;
  // Set for the program, on top of the inherited environment (TERM is the
  // pane's own, "screen", unless set here).
  std::map<std::string, std::string> env;
  // The program's working directory; empty: the test's.
  std::filesystem::path cwd;
  // Shell command run in the pane once the program has ended (after its
  // exit status is recorded), on the same terminal: for example
  // "stty -a >FILE" to see the modes the program left behind.
  std::string after_exit;
};

class TmuxSession {
 public:
  // Makes the session's scratch directory; nothing runs until start().
  TmuxSession();
  // Kills the tmux server (and so the program, if it still runs) and
  // removes the scratch directory with the socket.
  ~TmuxSession();
  TmuxSession(const TmuxSession&) = delete;
  TmuxSession& operator=(const TmuxSession&) = delete;

  // Starts `program` in a pane of its size; throws std::runtime_error when
  // tmux refuses. Call once.
  void start(const TmuxProgram& program);

  // Sends each of `keys` as tmux takes it: a key name ("Enter", "F1",
  // "F10", "Up", "Down", "Left", "Right", "BSpace", "Escape", "C-c", ...)
  // is that key, any other word is typed as its characters.
  void send_keys(const std::vector<std::string>& keys);
  // Types `text` character by character, key names included as text.
  void type(std::string_view text);

  // The pane as plain text, one string per row (UTF-8, trailing blanks
  // dropped by tmux).
  std::vector<std::string> lines() const;
  // Row `row` (from 1) of lines(); empty past the pane's end.
  std::string row(int row) const;
  // The pane with its colours.
  Pane capture() const;

  // Polls until `done` holds; false once `timeout` has passed.
  bool wait_until(const std::function<bool()>& done,
                  std::chrono::milliseconds timeout = kPaneTimeout) const;
  // Polls until `text` appears anywhere on the pane.
  bool wait_for_text(std::string_view text, std::chrono::milliseconds timeout = kPaneTimeout) const;
  // Polls until row `row` starts with `prefix`.
  bool wait_for_row(int row, std::string_view prefix,
                    std::chrono::milliseconds timeout = kPaneTimeout) const;

  // The program's exit status (128 + signal when a signal ended it);
  // nothing while it runs.
  std::optional<int> exit_status() const;
  // Polls until the program has ended; its exit status, or nothing when it
  // still runs after `timeout`.
  std::optional<int> wait_for_exit(std::chrono::milliseconds timeout = kPaneTimeout) const;

  // Closes the pane's terminal as a dropped connection does: the tmux
  // server goes, its programs get SIGHUP and their input ends. Nothing of
  // the pane can be read afterwards.
  void hang_up();

  // The pane's terminal device ("/dev/pts/7").
  std::string pane_tty() const;
  // The server's socket, for `tmux -S`.
  std::string socket() const { return path("tmux.sock").string(); }
  // A path in the session's scratch directory, removed with the session.
  std::filesystem::path path(const std::string& name) const { return dir_ / name; }
  // The contents of path(`name`); empty when it does not exist.
  std::string read_file(const std::string& name) const;

 private:
  // Runs tmux on this session's socket with `args`; its standard output.
  std::string tmux(const std::vector<std::string>& args, int* status = nullptr) const;
  std::filesystem::path dir_;
};

}  // namespace dromlex::testing

// Skips the test when tmux is not installed; fails it instead when CI is
// set, where a missing tmux means the set-up is broken, not the machine
// bare.
#define DROMLEX_REQUIRE_TMUX()                                                          \
  do {                                                                                  \
    if (!::dromlex::testing::tmux_installed()) {                                        \
      if (::dromlex::testing::running_in_ci()) FAIL() << "tmux is not installed (CI is set)"; \
      GTEST_SKIP() << "tmux is not installed";                                          \
    }                                                                                   \
  } while (false)
