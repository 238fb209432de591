#pragma once
// Stand-ins that the processor's unit tests share: a console that swallows
// what commands print, a clock that always tells the same time, and one
// that stands after the late-file window of what is written now.

#include <ctime>
#include <string_view>

#include "common/clock.h"
#include "common/program_output.h"
#include "processor/core/late_file_window.h"

namespace dromlex {

class SilentConsole : public Console {
 public:
  void write(std::string_view) override {}
};

// Always the given time of day on 12-22-2026.
class FixedClock : public Clock {
 public:
  FixedClock(int hour, int minute, int second) : hour_(hour), minute_(minute), second_(second) {}
  std::tm now() const override {
    std::tm t{};
    t.tm_hour = hour_;
    t.tm_min = minute_;
    t.tm_sec = second_;
    t.tm_mday = 22;
    t.tm_mon = 11;
    t.tm_year = 126;
    return t;
  }

 private:
  int hour_;
  int minute_;
  int second_;
};

// Some hours after the late-file window of a file changed now has ended.
class AfterLateFileWindowClock : public Clock {
 public:
  std::tm now() const override {
    const std::time_t later = std::time(nullptr) + kLateFileWindowSeconds + 3600;
    std::tm local{};
    localtime_r(&later, &local);
    return local;
  }
};

}  // namespace dromlex
