/*
 * Checks the time and date texts on fixed moments, and the system clock against std::time readings
 * taken just before and after it.
 */
#include "common/clock.h"

#include <gtest/gtest.h>

#include <chrono>

namespace dromlex {
namespace {

std::tm moment(int year, int month, int day, int hour, int minute, int second) {
  std::tm t{};
  t.tm_year = year - 1900;
  t.tm_mon = month - 1;
  t.tm_mday = day;
  t.tm_hour = hour;
  t.tm_min = minute;
  t.tm_sec = second;
  return t;
}

TEST(Clock, TimeAndDateTexts) {
  struct Case {
    std::tm t;
    const char* time;
    const char* date;
    const char* short_date;
  };
  // The year 812 is stored as tm_year -1088 and comes back as "0812", so the short date still ends
  // in two digits, "12".
  for (const Case& c : {
           Case{moment(1996, 1, 31, 0, 0, 0), "00:00:00", "01-31-1996", "01-31-96"},
           Case{moment(2000, 12, 5, 9, 7, 3), "09:07:03", "12-05-2000", "12-05-00"},
           Case{moment(2024, 10, 10, 23, 59, 59), "23:59:59", "10-10-2024", "10-10-24"},
           Case{moment(812, 2, 1, 12, 30, 1), "12:30:01", "02-01-0812", "02-01-12"},
       }) {
    EXPECT_EQ(time_text(c.t), c.time);
    EXPECT_EQ(date_text(c.t), c.date);
    EXPECT_EQ(short_date(c.t), c.short_date);
  }
}

TEST(Clock, SystemClockGivesTheLocalTime) {
  std::time_t before = std::time(nullptr);
  std::tm now = SystemClock().now();
  std::time_t after = std::time(nullptr);
  // mktime turns the local fields back into seconds, so the reading can be compared with both
  // bounds.
  std::time_t read = std::mktime(&now);
  EXPECT_GE(read, before);
  EXPECT_LE(read, after);
}

}  // namespace
}  // namespace dromlex
