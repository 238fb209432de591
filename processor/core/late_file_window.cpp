/*
 * Compares the run's clock with an entry's last change, and writes the end of the window in local
 * time.
 */
#include "processor/core/late_file_window.h"

#include "common/clock.h"

namespace dromlex {

std::time_t seconds_now(const Run& run) {
  std::tm now = run.clock.now();
  // With -1, mktime works out for itself whether daylight saving time applies.
  now.tm_isdst = -1;
  return std::mktime(&now);
}

bool within_late_file_window(const Run& run, const EntryStatus& entry) {
  return seconds_now(run) - entry.changed.tv_sec < kLateFileWindowSeconds;
}

std::string late_file_window_end(const EntryStatus& entry) {
  const std::time_t end = entry.changed.tv_sec + kLateFileWindowSeconds;
  std::tm local{};
  localtime_r(&end, &local);
  return short_date(local) + " " + time_text(local).substr(0, 5);
}

}  // namespace dromlex
