/*
 * Joins a Screen to a real terminal in both directions: screen changes go on to the renderer, and
 * bytes from the input go into the decoder, which hands back keys. The constructor takes the modes
 * before it measures and paints; the destructor detaches the screen before it gives the modes
 * back. Signal handlers only leave a request to repaint, which is acted on here at the next key
 * read or cursor move.
 */
#include "dos/terminal/terminal.h"

#include <poll.h>
#include <sys/ioctl.h>

#include <cerrno>
#include <cstdio>
#include <stdexcept>

#include "dos/terminal/terminfo.h"

namespace dromlex {

namespace {

// How long the rest of an escape sequence may take to arrive before the
// bytes so far count as they stand (ESC alone is the Escape key).
constexpr int kSequenceWaitMs = 50;

struct KeyCapability {
  const char* name;
  SpecialKey key;
};
const KeyCapability kKeyCapabilities[] = {
    {"kf1", SpecialKey::f1}, {"kf2", SpecialKey::f2}, {"kf3", SpecialKey::f3},
    {"kf4", SpecialKey::f4}, {"kf5", SpecialKey::f5}, {"kf6", SpecialKey::f6},
    {"kf7", SpecialKey::f7}, {"kf8", SpecialKey::f8}, {"kf9", SpecialKey::f9},
    {"kf10", SpecialKey::f10}, {"kcuu1", SpecialKey::cursor_up},
    {"kcud1", SpecialKey::cursor_down},
};

std::string or_default(std::string value, const char* fallback) {
  return value.empty() ? fallback : value;
}

}  // namespace

Terminal::Terminal(Screen& screen, int in_fd, int out_fd, TerminalUse use)
    : screen_(screen), in_fd_(in_fd), out_fd_(out_fd), use_(use), renderer_(screen, out_fd, use.rows_needed) {
  if (!isatty(out_fd)) throw std::runtime_error("the output is not a terminal");
  // Must come before the lookups below, which give empty strings until a description is loaded.
  load_terminfo(out_fd);
  for (const KeyCapability& capability : kKeyCapabilities) {
    decoder_.add_sequence(terminfo_string(capability.name), Key::of(capability.key));
  }
  // Keypad transmit mode makes the keys send what terminfo says they send.
  std::string enter = terminfo_string("smkx");
  // Built in advance as one string, so that a signal handler can write it as it stands: colours
  // reset, cursor visible, keypad mode ended.
  std::string leave = "\x1b[0m" + or_default(terminfo_string("cnorm"), "\x1b[?25h") +
                      terminfo_string("rmkx");
  modes_ = std::make_unique<TerminalModes>(in_fd, out_fd, enter, leave, use.ending);
  measure();
  screen_.set_renderer(this);
  screen_.repaint();
}

Terminal::~Terminal() {
  // Detached first, so that no later change of the screen reaches this object or is drawn after
  // the modes are back.
  screen_.set_renderer(nullptr);
  modes_.reset();
  if (renderer_.was_clipped()) {
    std::fprintf(stderr, "\r\nThe terminal was smaller than %dx%d: the screen was shown clipped.\r\n",
                 Screen::kCols, use_.rows_needed);
  }
}

std::optional<Key> Terminal::poll() { return read_key(0); }

Key Terminal::wait() {
  // read_key(-1) can come back empty, for instance when a resize interrupts the wait. The loop
  // then waits again, unless a signal or the end of the input explains it.
  for (;;) {
    std::optional<Key> key;
    if (TerminalModes::ending_signal() == 0) key = read_key(-1);
    if (key) return *key;
    // A hang-up both ends the input and sends SIGHUP: the signal says more.
    if (int signal_number = TerminalModes::ending_signal()) throw EndedBySignal(signal_number);
    if (input_ended_) throw std::runtime_error("the keyboard input has ended");
  }
}

void Terminal::hand_to_program() {
  // Drawing stops before the modes go back; take_back() undoes the two in reverse order, so
  // nothing is drawn under the outside program's modes.
  renderer_.set_enabled(false);
  modes_->suspend();
}

void Terminal::take_back() {
  modes_->resume();
  renderer_.set_enabled(true);
  measure();
  screen_.repaint();
}

std::optional<Key> Terminal::read_key(int timeout_ms) {
  repaint_if_requested();
  for (;;) {
    if (auto key = decoder_.next(false)) return key;
    if (decoder_.has_pending()) {  // the rest of a sequence may follow
      // Each piece that arrives starts the 50 ms anew: the limit is on the gap between pieces, not
      // on the whole sequence.
      if (!read_input(kSequenceWaitMs)) return decoder_.next(true);
      continue;
    }
    if (!read_input(timeout_ms)) return std::nullopt;
  }
}

bool Terminal::read_input(int timeout_ms) {
  if (input_ended_) return false;
  // A signal that asks the program to end wakes the wait.
  pollfd waiting[2] = {{in_fd_, POLLIN, 0}, {TerminalModes::wake_fd(), POLLIN, 0}};
  // With end_at_once there is no wake descriptor and only the input is polled. SA_RESTART does not
  // restart poll(), so a handled signal shows up below as EINTR.
  int ready = ::poll(waiting, waiting[1].fd >= 0 ? 2 : 1, timeout_ms);
  if (ready < 0 && errno == EINTR) {
    repaint_if_requested();
    return false;
  }
  // A noted signal goes before keys that are ready. Its byte is left in the pipe, so later waits
  // return at once too.
  if (ready <= 0 || TerminalModes::ending_signal() != 0) return false;
  // A hang-up or an error counts as readable, so that read() can report the end of the input.
  if ((waiting[0].revents & (POLLIN | POLLHUP | POLLERR)) == 0) return false;
  char bytes[256];
  ssize_t n = read(in_fd_, bytes, sizeof bytes);
  if (n <= 0) {
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) return false;
    // The end is final: without this flag a closed input would be ready at each poll and wait()
    // would spin.
    input_ended_ = true;
    return false;
  }
  decoder_.feed(std::string_view(bytes, static_cast<std::size_t>(n)));
  return true;
}

void Terminal::measure() {
  winsize size{};
  // A terminal may report a size of 0x0; the renderer then keeps the size it had.
  if (ioctl(out_fd_, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0) {
    renderer_.set_size(size.ws_row, size.ws_col);
  }
}

void Terminal::cells_changed(int row, int col, int count) {
  renderer_.cells_changed(row, col, count);
}

void Terminal::screen_changed() { renderer_.screen_changed(); }

void Terminal::cursor_moved(int row, int col) {
  renderer_.cursor_moved(row, col);
  // Lets a program that draws for a long time without reading keys still pick up a new size.
  repaint_if_requested();
}

void Terminal::beep() { renderer_.beep(); }

void Terminal::repaint_if_requested() {
  // The request is cleared before the size is read, so a resize that comes during the repaint asks
  // for another one.
  if (!TerminalModes::take_repaint_request()) return;
  measure();
  renderer_.screen_changed();
}

bool output_is_terminal() { return isatty(STDOUT_FILENO) != 0; }

std::string interactive_terminal_problem() {
  if (!isatty(STDIN_FILENO)) return "standard input is not a terminal";
  if (!isatty(STDOUT_FILENO)) return "standard output is not a terminal";
  return {};
}

std::string terminal_size_problem(int rows, int cols) {
  winsize size{};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) != 0 || size.ws_row == 0 || size.ws_col == 0) return {};
  if (size.ws_row >= rows && size.ws_col >= cols) return {};
  return "the terminal is " + std::to_string(size.ws_col) + "x" + std::to_string(size.ws_row) +
         ", smaller than " + std::to_string(cols) + "x" + std::to_string(rows);
}

}  // namespace dromlex
