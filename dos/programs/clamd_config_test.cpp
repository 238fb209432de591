/*
 * Runs short configuration texts through the parser and compares the resulting address, database
 * and time limit, then checks that a missing file gives nullopt.
 */
#include "dos/programs/clamd_config.h"

#include <gtest/gtest.h>

namespace dromlex {
namespace {

TEST(ClamdConfig, SocketDatabaseAndTimeLimitAsClamdReadsThem) {
  struct Case {
    const char* text;
    const char* address;  // "" when none
    const char* database;  // "" when not named
    long long max_scan_ms;
  };
  // The fourth text names TCP first and still expects the local socket, with CRLF line ends, a
  // lower-case key and a quoted space. The fifth has a commented-out socket, a port out of range
  // and a time that is no number, so just the defaults remain.
  const Case cases[] = {
      {"# Debian's\nLocalSocket /var/run/clamav/clamd.ctl\nFixStaleSocket true\nDatabaseDirectory /var/lib/clamav\n"
       "MaxScanTime 120000\n",
       "/var/run/clamav/clamd.ctl", "/var/lib/clamav", 120000},
      {"TCPSocket 3310\nTCPAddr 127.0.0.1\nTCPAddr ::1\n", "127.0.0.1:3310", "", 120000},
      {"TCPSocket 3310\n", "localhost:3310", "", 120000},
      {"TCPSocket 3310\r\nlocalsocket \"/run/c d.ctl\"\r\nMaxScanTime 0\r\n", "/run/c d.ctl", "", 0},
      {"#LocalSocket /x\nTCPSocket 99999\nMaxScanTime soon\n", "", "", 120000},
      {"", "", "", 120000},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.text);
    ClamdConfig config = parse_clamd_config(test.text);
    EXPECT_EQ(config.address ? config.address->text() : "", test.address);
    EXPECT_EQ(config.database_directory.value_or(""), test.database);
    EXPECT_EQ(config.max_scan_time.count(), test.max_scan_ms);
  }
  EXPECT_FALSE(read_clamd_config("/nonexistent/clamd.conf"));
}

}  // namespace
}  // namespace dromlex
