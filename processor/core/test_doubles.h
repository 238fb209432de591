#pragma once
// Stand-ins that the processor's unit tests share: a console that swallows
// what commands print, and a clock that always tells the same time.

#include <ctime>
#include <string_view>

#include "common/clock.h"
#include "common/program_output.h"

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

}  // namespace dromlex
