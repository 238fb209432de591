/*
 * Switches the terminal to key-by-key input and puts the saved modes back at destruction, exit,
 * terminate and the handled ending signals. What this needs lies in one process-wide state,
 * because signal handlers and exit hooks are given no object. Both mode setters do nothing while
 * the state is inactive or suspended, so an outside program keeps the modes it was given. An
 * ending signal either acts at once or is noted in a flag and a pipe that the waiting program
 * watches.
 */
#include "dos/terminal/terminal_modes.h"

#include <fcntl.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <stdexcept>

namespace dromlex {

namespace {

// Process-wide, because the signal handlers must reach it; written only
// while the handlers are not installed, or as single flags.
constexpr std::size_t kSequenceRoom = 512;
struct State {
  // False before the modes are taken and after they are given back for good, so an exit hook that
  // runs after the destructor writes nothing.
  bool active = false;
  int in_fd = -1;
  int out_fd = -1;
  bool in_is_terminal = false;
  termios saved{};
  termios ours{};
  char enter[kSequenceRoom] = {};
  std::size_t enter_length = 0;
  char leave[kSequenceRoom] = {};
  std::size_t leave_length = 0;
};
State state;
volatile sig_atomic_t suspended = 0;
volatile sig_atomic_t repaint_requested = 0;
volatile sig_atomic_t through_the_program = 0;
volatile sig_atomic_t ending = 0;  // the signal that asks the program to end
int wake_pipe[2] = {-1, -1};

constexpr int kHandledSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGTSTP, SIGWINCH};
struct sigaction previous_actions[std::size(kHandledSignals)];
bool installed[std::size(kHandledSignals)] = {};
std::terminate_handler previous_terminate = nullptr;
bool exit_hook_registered = false;

void write_all(int fd, const char* data, std::size_t length) {
  // A write may take only part of the data, so the loop goes on from there. Other errors than an
  // interruption end it quietly, since a handler has nobody to tell.
  while (length > 0) {
    ssize_t n = write(fd, data, length);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    data += n;
    length -= static_cast<std::size_t>(n);
  }
}

// Async-signal-safe: only tcsetattr and write.
void set_saved_modes() {
  if (!state.active || suspended) return;
  if (state.in_is_terminal) tcsetattr(state.in_fd, TCSADRAIN, &state.saved);
  write_all(state.out_fd, state.leave, state.leave_length);
}

void set_our_modes() {
  if (!state.active || suspended) return;
  if (state.in_is_terminal) tcsetattr(state.in_fd, TCSADRAIN, &state.ours);
  write_all(state.out_fd, state.enter, state.enter_length);
}

void on_signal(int signal_number);

void install(int signal_number, struct sigaction* previous) {
  struct sigaction action {};
  action.sa_handler = on_signal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  sigaction(signal_number, &action, previous);
}

void stop_until_continued() {
  set_saved_modes();
  signal(SIGTSTP, SIG_DFL);
  sigset_t stop;
  sigemptyset(&stop);
  sigaddset(&stop, SIGTSTP);
  // SIGTSTP is blocked while its own handler runs; without unblocking it, raise() would not stop
  // the process here. The call returns after SIGCONT, and the lines below take the terminal again.
  sigprocmask(SIG_UNBLOCK, &stop, nullptr);
  raise(SIGTSTP);
  // Continued.
  install(SIGTSTP, nullptr);
  set_our_modes();
  repaint_requested = 1;
}

void on_signal(int signal_number) {
  // The handler may run between a failed call and the check of its errno, so the value is put back
  // at the end.
  int saved_errno = errno;
  if (signal_number == SIGWINCH) {
    repaint_requested = 1;
  } else if (signal_number == SIGTSTP) {
    stop_until_continued();
  } else if (suspended && (signal_number == SIGINT || signal_number == SIGQUIT)) {
    // The outside program that has the terminal gets it.
  } else if (through_the_program && !suspended && ending == 0) {
    // Set before the byte is written, so that a wait woken by the pipe finds the signal number.
    ending = signal_number;
    if (write(wake_pipe[1], "!", 1) < 0) {
      // The pipe is full: a byte waits there already.
    }
  } else if (through_the_program && !suspended && signal_number != SIGINT && signal_number != SIGQUIT) {
    // The way out is under way: a hang-up that follows Ctrl-C, or a second
    // SIGTERM, waits for it.
  } else {
    // A second Ctrl-C gets here: the first made ending nonzero, and the branch for later signals
    // leaves out SIGINT and SIGQUIT. While suspended this call writes nothing, as the saved modes
    // are already back.
    set_saved_modes();
    state.active = false;
    signal(signal_number, SIG_DFL);
    raise(signal_number);  // acts once this handler returns
  }
  errno = saved_errno;
}

void restore_at_exit() {
  set_saved_modes();
  state.active = false;
}

void restore_on_terminate() {
  // The modes come first, so that a message from the previous handler appears on a restored
  // terminal.
  restore_at_exit();
  if (previous_terminate) previous_terminate();
  std::abort();
}

void copy_sequence(const std::string& text, char* room, std::size_t& length) {
  // A fixed array, cut at 512 bytes, because the signal handlers read it and must not depend on
  // the heap.
  length = std::min(text.size(), kSequenceRoom);
  std::memcpy(room, text.data(), length);
}

termios key_by_key(termios modes) {
  // ISIG is left alone, so Ctrl-C still raises SIGINT. With ICRNL off Enter arrives as CR, and
  // with IXON off Ctrl-S and Ctrl-Q arrive as plain bytes.
  modes.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ECHONL | IEXTEN);
  modes.c_iflag &= ~static_cast<tcflag_t>(ICRNL | INLCR | IGNCR | IXON | ISTRIP);
  modes.c_cc[VMIN] = 1;
  modes.c_cc[VTIME] = 0;
  return modes;
}

void close_wake_pipe() {
  for (int& fd : wake_pipe) {
    if (fd >= 0) close(fd);
    fd = -1;
  }
}

}  // namespace

TerminalModes::TerminalModes(int in_fd, int out_fd, std::string enter, std::string leave,
                             EndingSignals ending_signals) {
  if (state.active) throw std::logic_error("the terminal's modes are already taken");
  ending = 0;
  through_the_program = 0;
  if (ending_signals == EndingSignals::end_through_the_program) {
    // Outside programs do not inherit the pipe, and a handler's write cannot block when it is
    // full.
    if (pipe2(wake_pipe, O_CLOEXEC | O_NONBLOCK) != 0) throw std::runtime_error("no pipe for the signals");
    through_the_program = 1;
  }
  state.in_fd = in_fd;
  state.out_fd = out_fd;
  // Fails when the input is not a terminal; neither set of modes is then applied, and only the
  // enter and leave sequences are written.
  state.in_is_terminal = tcgetattr(in_fd, &state.saved) == 0;
  state.ours = key_by_key(state.saved);
  copy_sequence(enter, state.enter, state.enter_length);
  copy_sequence(leave, state.leave, state.leave_length);
  suspended = 0;
  repaint_requested = 0;
  for (std::size_t i = 0; i < std::size(kHandledSignals); ++i) {
    struct sigaction current {};
    sigaction(kHandledSignals[i], nullptr, &current);
    // A signal that the caller ignores (nohup) stays ignored.
    installed[i] = current.sa_handler != SIG_IGN;
    if (installed[i]) install(kHandledSignals[i], &previous_actions[i]);
  }
  previous_terminate = std::set_terminate(restore_on_terminate);
  // An exit hook cannot be withdrawn, so it is registered once for the process, however many
  // instances follow one another.
  if (!exit_hook_registered) exit_hook_registered = std::atexit(restore_at_exit) == 0;
  // A signal that arrives earlier finds the state inactive and leaves the terminal alone, whose
  // modes are still untouched.
  state.active = true;
  set_our_modes();
}

TerminalModes::~TerminalModes() {
  // Otherwise set_saved_modes() would do nothing after a suspend() without a resume(), and the
  // leave sequence set out for the end would be skipped.
  suspended = 0;
  set_saved_modes();
  state.active = false;
  std::set_terminate(previous_terminate);
  for (std::size_t i = 0; i < std::size(kHandledSignals); ++i) {
    if (installed[i]) sigaction(kHandledSignals[i], &previous_actions[i], nullptr);
  }
  through_the_program = 0;
  // Closed only after the handlers are gone, so that none writes to a closed descriptor.
  close_wake_pipe();
}

void TerminalModes::suspend() {
  set_saved_modes();
  // Set last, because set_saved_modes() does nothing while suspended; resume() clears it first for
  // the same reason.
  suspended = 1;
}

void TerminalModes::resume() {
  suspended = 0;
  set_our_modes();
}

bool TerminalModes::take_repaint_request() {
  if (!repaint_requested) return false;
  repaint_requested = 0;
  return true;
}

int TerminalModes::ending_signal() { return ending; }

int TerminalModes::wake_fd() { return wake_pipe[0]; }

}  // namespace dromlex
