/*
 * Carries out one clamd request per connection: connect, send a NUL-ended command, for a scan pass
 * the file as a descriptor or as chunks, then read the answer and turn it into a verdict. One
 * absolute deadline runs through the socket steps; wait_until turns what is left of it into socket
 * timeouts, so retries and partial transfers do not extend the total. A failure before an answer
 * becomes text in `why` or a not_scanned verdict, never a clean one. Between calls the client
 * keeps just its address and transfer kind.
 */
#include "dos/programs/clamd_client.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace dromlex {
namespace {

using Clock = std::chrono::steady_clock;

// A connected socket, closed when it goes.
class Connection {
 public:
  // Takes ownership of fd. The -1 of a failed connect is accepted, and the destructor then closes
  // nothing.
  explicit Connection(int fd) : fd_(fd) {}
  ~Connection() {
    if (fd_ >= 0) close(fd_);
  }
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;
  int fd() const { return fd_; }

 private:
  int fd_;
};

// The blocking socket's send and receive (and connect) waits end at the
// deadline; false when it has passed.
bool wait_until(int fd, ScanDeadline deadline) {
  auto left = std::chrono::duration_cast<std::chrono::microseconds>(deadline - Clock::now());
  // Zero must stop here: a timeval of zero would switch the socket's timeout off and let the call
  // block without end. With 2.5 s left the limit is {2, 500000}.
  if (left.count() <= 0) return false;
  timeval limit{static_cast<time_t>(left.count() / 1000000), static_cast<suseconds_t>(left.count() % 1000000)};
  return setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit) == 0 &&
         setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit) == 0;
}

bool timed_out(int error) {
  // A wait ended by SO_RCVTIMEO or SO_SNDTIMEO shows as EAGAIN from send and recv, but as
  // EINPROGRESS from connect.
  return error == EAGAIN || error == EWOULDBLOCK || error == EINPROGRESS || error == ETIMEDOUT;
}

std::string failure_text(const ClamdAddress& address, const char* what, int error) {
  if (timed_out(error)) return "clamd at " + address.text() + " did not answer in time";
  return "clamd at " + address.text() + ": " + what + ": " + std::strerror(error);
}

// Connects `fd` (closed on failure); -1 with `why` set when it cannot.
int connect_socket(int fd, const sockaddr* target, socklen_t size, const ClamdAddress& address,
                   ScanDeadline deadline, std::string& why) {
  if (fd < 0) {
    why = failure_text(address, "cannot make a socket", errno);
    return -1;
  }
  // The timeouts must be set before connect, since SO_SNDTIMEO is what bounds a blocking connect
  // on Linux.
  if (!wait_until(fd, deadline)) {
    why = failure_text(address, "", ETIMEDOUT);
    close(fd);
    return -1;
  }
  if (connect(fd, target, size) != 0) {
    why = failure_text(address, "cannot connect", errno);
    close(fd);
    return -1;
  }
  return fd;
}

int connect_local(const ClamdAddress& address, ScanDeadline deadline, std::string& why) {
  sockaddr_un target{};
  target.sun_family = AF_UNIX;
  // sun_path needs room for the closing NUL: with Linux's 108 bytes, a path of 107 fits and one of
  // 108 is refused.
  if (address.local_socket.size() >= sizeof target.sun_path) {
    why = "clamd at " + address.text() + ": the socket's path is too long";
    return -1;
  }
  std::memcpy(target.sun_path, address.local_socket.c_str(), address.local_socket.size() + 1);
  return connect_socket(socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0), reinterpret_cast<const sockaddr*>(&target),
                        sizeof target, address, deadline, why);
}

int connect_tcp(const ClamdAddress& address, ScanDeadline deadline, std::string& why) {
  addrinfo hints{};
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  std::string port = std::to_string(address.tcp_port);
  if (int error = getaddrinfo(address.tcp_host.c_str(), port.c_str(), &hints, &found); error != 0) {
    why = "clamd at " + address.text() + ": " + gai_strerror(error);
    return -1;
  }
  int fd = -1;
  // Tries the resolved addresses in turn (localhost may give IPv6 and IPv4) until one connects.
  // `why` keeps the text of the last failure even if a later address succeeds, so callers judge by
  // the descriptor.
  for (addrinfo* at = found; at != nullptr && fd < 0; at = at->ai_next) {
    fd = connect_socket(socket(at->ai_family, at->ai_socktype | SOCK_CLOEXEC, at->ai_protocol), at->ai_addr,
                        at->ai_addrlen, address, deadline, why);
  }
  freeaddrinfo(found);
  return fd;
}

int connect_to(const ClamdAddress& address, ScanDeadline deadline, std::string& why) {
  return address.is_local() ? connect_local(address, deadline, why) : connect_tcp(address, deadline, why);
}

bool send_all(int fd, const char* data, size_t size, ScanDeadline deadline) {
  while (size > 0) {
    // Set anew for each round, so a peer that takes the data in small pieces cannot stretch the
    // total time.
    if (!wait_until(fd, deadline)) return false;
    // MSG_NOSIGNAL makes a closed connection return EPIPE; otherwise SIGPIPE would by default end
    // the whole program.
    ssize_t sent = send(fd, data, size, MSG_NOSIGNAL);
    if (sent < 0 && errno == EINTR) continue;
    if (sent <= 0) return false;
    data += sent;
    size -= static_cast<size_t>(sent);
  }
  return true;
}

bool send_command(int fd, std::string_view command, ScanDeadline deadline) {
  // The z prefix tells clamd that the command ends in NUL and that its answer shall too, which
  // read_answer looks for. PING goes out as six bytes: zPING and the NUL.
  std::string line = "z" + std::string(command);
  return send_all(fd, line.c_str(), line.size() + 1, deadline);  // with its NUL
}

// The descriptor rides on one ordinary byte.
bool send_descriptor(int socket_fd, int file_fd) {
  char byte = 0;
  iovec data{&byte, 1};
  alignas(cmsghdr) char control[CMSG_SPACE(sizeof(int))] = {};
  msghdr message{};
  message.msg_iov = &data;
  message.msg_iovlen = 1;
  message.msg_control = control;
  message.msg_controllen = sizeof control;
  cmsghdr* header = CMSG_FIRSTHDR(&message);
  header->cmsg_level = SOL_SOCKET;
  header->cmsg_type = SCM_RIGHTS;
  header->cmsg_len = CMSG_LEN(sizeof(int));
  std::memcpy(CMSG_DATA(header), &file_fd, sizeof file_fd);
  ssize_t sent;
  do {
    // There is no wait_until here: the send timeout set by the preceding send_command still holds.
    sent = sendmsg(socket_fd, &message, MSG_NOSIGNAL);
  } while (sent < 0 && errno == EINTR);
  return sent == 1;
}

// The file's contents as INSTREAM chunks: a length in network order, the
// bytes, and a zero length at the end.
bool stream_file(int socket_fd, int file_fd, ScanDeadline deadline) {
  // Starts at the first byte wherever the caller left the offset; a descriptor that cannot seek,
  // such as a pipe, fails here.
  if (lseek(file_fd, 0, SEEK_SET) != 0) return false;
  std::vector<char> chunk(4 + 64 * 1024);
  for (;;) {
    ssize_t got = read(file_fd, chunk.data() + 4, chunk.size() - 4);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return false;
    uint32_t length = htonl(static_cast<uint32_t>(got));
    std::memcpy(chunk.data(), &length, 4);
    // At the end of the file got is 0, so just the four zero bytes go out as the end mark. A
    // 5-byte file is sent as 00 00 00 05, its bytes, then 00 00 00 00.
    if (!send_all(socket_fd, chunk.data(), 4 + static_cast<size_t>(got), deadline)) return false;
    if (got == 0) return true;
  }
}

// clamd's answer up to its NUL (or the end of the connection). Empty with
// `error` set when nothing came.
std::string read_answer(int fd, ScanDeadline deadline, int& error) {
  std::string answer;
  char buffer[512];
  error = 0;
  // Keeps a peer that sends no NUL from growing the answer without limit; the last recv may carry
  // it at most 511 bytes past 64 KiB.
  while (answer.size() < 64 * 1024) {
    if (!wait_until(fd, deadline)) {
      error = ETIMEDOUT;
      break;
    }
    ssize_t got = recv(fd, buffer, sizeof buffer, 0);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      error = timed_out(errno) ? ETIMEDOUT : errno;
      break;
    }
    if (got == 0) break;
    answer.append(buffer, static_cast<size_t>(got));
    if (answer.find('\0') != std::string::npos) break;
  }
  answer = answer.substr(0, answer.find('\0'));
  while (!answer.empty() && (answer.back() == '\n' || answer.back() == '\r')) answer.pop_back();
  // A connection closed without a word still gets an errno value, so that callers have a reason to
  // report.
  if (answer.empty() && error == 0) error = ECONNRESET;
  return answer;
}


}  // namespace

// address is copied, not moved, into the delegated call: the other argument reads it too, and the
// order of evaluation is not fixed.
ClamdClient::ClamdClient(ClamdAddress address)
    : ClamdClient(address, address.is_local() ? Transfer::by_descriptor : Transfer::by_stream) {}

ClamdClient::ClamdClient(ClamdAddress address, Transfer transfer)
    : address_(std::move(address)), transfer_(transfer) {}

bool ClamdClient::ping(ScanDeadline deadline, std::string& why) const {
  Connection connection(connect_to(address_, deadline, why));
  if (connection.fd() < 0) return false;
  if (!send_command(connection.fd(), "PING", deadline)) {
    why = failure_text(address_, "cannot send", errno);
    return false;
  }
  int error = 0;
  std::string answer = read_answer(connection.fd(), deadline, error);
  if (answer == "PONG") return true;
  why = answer.empty() ? failure_text(address_, "no answer", error) : "clamd at " + address_.text() + " answered " + answer;
  return false;
}

ScanVerdict ClamdClient::scan(int fd, ScanDeadline deadline) const {
  std::string why;
  Connection connection(connect_to(address_, deadline, why));
  if (connection.fd() < 0) return ScanVerdict::not_scanned(why);
  bool sent = transfer_ == Transfer::by_descriptor
                  ? send_command(connection.fd(), "FILDES", deadline) && send_descriptor(connection.fd(), fd)
                  : send_command(connection.fd(), "INSTREAM", deadline) && stream_file(connection.fd(), fd, deadline);
  // Saved at once, because the socket calls in read_answer can overwrite errno.
  int send_error = errno;
  // clamd may have refused a stream part way (over its StreamMaxLength) and
  // said why before it closed: its answer counts more than the cut send.
  int error = 0;
  std::string answer = read_answer(connection.fd(), deadline, error);
  if (answer.empty()) {
    return ScanVerdict::not_scanned(sent ? failure_text(address_, "no answer", error)
                                         : failure_text(address_, "cannot send the file", send_error));
  }
  ScanVerdict verdict = read_clamd_reply(answer);
  if (verdict.kind == ScanVerdict::Kind::not_scanned) verdict.detail = "clamd at " + address_.text() + ": " + verdict.detail;
  return verdict;
}

ScanVerdict read_clamd_reply(std::string_view reply) {
  // Cuts at the first ": " so that later ones stay in the reason: "fd[7]: lstat() failed: No such
  // file" gives "lstat() failed: No such file".
  size_t colon = reply.find(": ");
  std::string_view said = colon == std::string_view::npos ? reply : reply.substr(colon + 2);
  if (said == "OK") return ScanVerdict::clean();
  constexpr std::string_view kFound = " FOUND";
  constexpr std::string_view kError = " ERROR";
  // The name must not be empty: "fd[7]:  FOUND" leaves " FOUND", no longer than the suffix itself,
  // and ends as an unexpected answer.
  if (said.size() > kFound.size() && said.ends_with(kFound)) {
    return ScanVerdict::infected(std::string(said.substr(0, said.size() - kFound.size())));
  }
  if (said.ends_with(kError)) return ScanVerdict::not_scanned(std::string(said.substr(0, said.size() - kError.size())));
  return ScanVerdict::not_scanned("unexpected answer: " + std::string(reply));
}

}  // namespace dromlex
