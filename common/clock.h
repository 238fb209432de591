#pragma once
// The system clock and the time and date texts built from it.

#include <ctime>
#include <string>

namespace dromlex {

class Clock {
 public:
  virtual ~Clock() = default;
  // The current local date and time.
  virtual std::tm now() const = 0;
};

// The host's clock (localtime).
class SystemClock : public Clock {
 public:
  std::tm now() const override;
};

// "HH:MM:SS", 24-hour clock, each field zero-padded.
std::string time_text(const std::tm& t);
// "MM-DD-YYYY".
std::string date_text(const std::tm& t);
// "MM-DD-YY": the first six characters of the date text and its last two.
std::string short_date(const std::tm& t);

}  // namespace dromlex
