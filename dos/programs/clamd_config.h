#pragma once
// Where a clamd listens and which database it scans with, as its
// configuration file (clamd.conf) says: "Key value" lines, "#" comments.

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace dromlex {

// A clamd's socket: a local (Unix domain) socket path, or a TCP address.
struct ClamdAddress {
  std::string local_socket;  // non-empty: this Unix domain socket
  std::string tcp_host;      // otherwise TCP, to this host ("localhost" when clamd.conf names none)
  int tcp_port = 0;

  bool is_local() const { return !local_socket.empty(); }
  // "/run/clamav/clamd.ctl" or "localhost:3310", for messages.
  std::string text() const;
};

struct ClamdConfig {
  std::optional<ClamdAddress> address;            // nullopt: the file names no socket
  std::optional<std::string> database_directory;  // nullopt: clamd's built-in default
  // clamd's MaxScanTime: a file that takes longer is left unscanned and yet
  // answered OK. Zero: no limit.
  std::chrono::milliseconds max_scan_time{120000};
};

// Reads LocalSocket, TCPSocket, TCPAddr (the first one), DatabaseDirectory
// and MaxScanTime from the text of a clamd.conf; keys without case, the
// rest ignored. A local socket wins over TCP, as clamdscan chooses.
ClamdConfig parse_clamd_config(std::string_view text);

// The same for the file at `path`; nullopt when it cannot be read.
std::optional<ClamdConfig> read_clamd_config(const std::string& path);

}  // namespace dromlex
