#include "common/clock.h"

#include <cstdio>

namespace dromlex {
namespace {

// Three numbers joined by `separator`, the first two of two digits and the
// last of `last_width`, each padded with leading zeros.
std::string three_fields(int first, int second, int last, char separator, int last_width) {
  char text[40];
  std::snprintf(text, sizeof text, "%02d%c%02d%c%0*d", first, separator, second, separator,
                last_width, last);
  return text;
}

}  // namespace

std::tm SystemClock::now() const {
  std::time_t seconds = std::time(nullptr);
  std::tm local{};
  localtime_r(&seconds, &local);
  return local;
}

std::string time_text(const std::tm& t) {
  return three_fields(t.tm_hour, t.tm_min, t.tm_sec, ':', 2);
}

std::string date_text(const std::tm& t) {
  return three_fields(t.tm_mon + 1, t.tm_mday, t.tm_year + 1900, '-', 4);
}

std::string short_date(const std::tm& t) {
  std::string date = date_text(t);
  return date.substr(0, 6) + date.substr(date.size() - 2);
}

}  // namespace dromlex
