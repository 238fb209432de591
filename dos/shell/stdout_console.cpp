/*
 * Repeats short or interrupted writes until the text is gone, and drops the rest when standard
 * output fails.
 */
#include "dos/shell/stdout_console.h"

#include <unistd.h>

#include <cerrno>

namespace dromlex {

void StdoutConsole::write(std::string_view text) {
  while (!text.empty()) {
    ssize_t n = ::write(1, text.data(), text.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    text.remove_prefix(static_cast<std::size_t>(n));
  }
}

}  // namespace dromlex
