#pragma once
// Talking to a running clamd over its socket, one connection a request:
// PING, and the scan of one open file. On a local socket the file goes by
// descriptor (FILDES), so clamd reads it with our rights and needs no
// access to the board; over TCP its contents are streamed (INSTREAM).
// Every call gives up at a deadline.

#include <chrono>
#include <string>
#include <string_view>

#include "dos/programs/clamd_config.h"
#include "dos/programs/scan_verdict.h"

namespace dromlex {

using ScanDeadline = std::chrono::steady_clock::time_point;

class ClamdClient {
 public:
  enum class Transfer { by_descriptor, by_stream };

  // By descriptor on a local socket, by stream over TCP.
  explicit ClamdClient(ClamdAddress address);
  ClamdClient(ClamdAddress address, Transfer transfer);

  const ClamdAddress& address() const { return address_; }

  // True when clamd answers PING with PONG; otherwise `why` says what
  // happened (no such socket, refused, no answer in time, ...).
  bool ping(ScanDeadline deadline, std::string& why) const;

  // Scans the open regular file `fd`. not_scanned when clamd cannot be
  // reached, answers an error (a stream over its StreamMaxLength, a file it
  // cannot read) or does not answer by the deadline.
  ScanVerdict scan(int fd, ScanDeadline deadline) const;

 private:
  ClamdAddress address_;
  Transfer transfer_;
};

// What clamd's answer to one scan means: "fd[7]: OK", "stream: Name FOUND",
// "fd[7]: reason ERROR" (the request's prefix before ": " dropped).
ScanVerdict read_clamd_reply(std::string_view reply);

}  // namespace dromlex
