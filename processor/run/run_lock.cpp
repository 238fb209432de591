/*
 * Decides how long a run waits for its locks, which inbound directory needs one, and what is said
 * while waiting. The board's lock and the inbound directory's lock both go through hold_lock and
 * differ only in the wording of its messages. The caller owns the lock object, and a false result
 * means that the patience ran out.
 */
#include "processor/run/run_lock.h"

#include <charconv>
#include <cstring>
#include <ostream>

#include "common/dos_error.h"
#include "common/settings.h"

namespace dromlex {

namespace {

// "10 minutes", "1 minute", "90 seconds".
std::string duration_text(std::chrono::milliseconds patience) {
  // Fractions are cut off: 1500 ms reads "1 second". Whole minutes are named as such, so 600 s
  // gives "10 minutes" but 90 s stays "90 seconds"; the test for more than zero keeps 0 from
  // becoming "0 minutes".
  const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(patience).count();
  if (seconds % 60 == 0 && seconds > 0) {
    const auto minutes = seconds / 60;
    return std::to_string(minutes) + (minutes == 1 ? " minute" : " minutes");
  }
  return std::to_string(seconds) + (seconds == 1 ? " second" : " seconds");
}

// Takes `lock`, saying on `err` that "another WHO is working on WHAT" while
// it waits and that it gives up when the patience runs out.
bool hold_lock(BoardLock& lock, std::chrono::milliseconds patience, const std::string& who,
               const std::string& what, std::ostream& err) {
  const bool held = lock.acquire(patience, [&] {
    err << "dromlex: another " << who << " is working on " << what << "; waiting for it to end\n" << std::flush;
  });
  if (!held) err << "dromlex: " << what << " is still in use after " << duration_text(patience) << "; giving up\n";
  return held;
}

}  // namespace

std::chrono::milliseconds run_lock_patience(const char* environment_value) {
  if (environment_value != nullptr) {
    const char* end = environment_value + std::strlen(environment_value);
    long seconds = 0;
    // The whole value must be a number: "10s" stops before the end, "-5" is negative and an empty
    // value has no digits, so each falls back to the default. "0" is accepted.
    const auto [stop, error] = std::from_chars(environment_value, end, seconds);
    if (error == std::errc() && stop == end && seconds >= 0) return std::chrono::seconds(seconds);
  }
  return kRunLockPatience;
}

bool hold_run_lock(BoardLock& lock, std::chrono::milliseconds patience, const std::string& board,
                   std::ostream& err) {
  return hold_lock(lock, patience, "program", "the board in " + board, err);
}

std::optional<std::string> inbound_to_lock(FileSystem& fs) {
  try {
    const std::string inbound = read_settings(fs).inbound_path;
    const EntryStatus dir = fs.status(inbound);
    // An inbound path that leads back to the current directory is compared as an entry, not by its
    // spelling, because the run already holds that directory's lock.
    if (inbound.empty() || dir.kind != EntryKind::directory ||
        same_entry(dir, fs.status("."), EntryKind::directory)) {
      return std::nullopt;
    }
    return fs.host_directory_path(inbound);
  } catch (const DosError&) {
    // Not reported here: the run reads the settings again itself and shows the configuration
    // screen if that fails.
    return std::nullopt;
  }
}

bool hold_inbound_lock(BoardLock& lock, std::chrono::milliseconds patience, const std::string& inbound,
                       std::ostream& err) {
  return hold_lock(lock, patience, "run", "the inbound directory " + inbound, err);
}

}  // namespace dromlex
