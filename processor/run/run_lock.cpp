#include "processor/run/run_lock.h"

#include <charconv>
#include <cstring>
#include <ostream>

namespace dromlex {

namespace {

// "10 minutes", "1 minute", "90 seconds".
std::string duration_text(std::chrono::milliseconds patience) {
  const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(patience).count();
  if (seconds % 60 == 0 && seconds > 0) {
    const auto minutes = seconds / 60;
    return std::to_string(minutes) + (minutes == 1 ? " minute" : " minutes");
  }
  return std::to_string(seconds) + (seconds == 1 ? " second" : " seconds");
}

}  // namespace

std::chrono::milliseconds run_lock_patience(const char* environment_value) {
  if (environment_value != nullptr) {
    const char* end = environment_value + std::strlen(environment_value);
    long seconds = 0;
    const auto [stop, error] = std::from_chars(environment_value, end, seconds);
    if (error == std::errc() && stop == end && seconds >= 0) return std::chrono::seconds(seconds);
  }
  return kRunLockPatience;
}

bool hold_run_lock(BoardLock& lock, std::chrono::milliseconds patience, const std::string& board,
                   std::ostream& err) {
  const bool held = lock.acquire(patience, [&] {
    err << "dromlex: another program is working on the board in " << board
        << "; waiting for it to end\n"
        << std::flush;
  });
  if (!held) {
    err << "dromlex: the board in " << board << " is still in use after " << duration_text(patience)
        << "; giving up\n";
  }
  return held;
}

}  // namespace dromlex
