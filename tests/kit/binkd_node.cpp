/*
 * Gives end-to-end tests the pieces for a binkd mailer on the loopback interface: a port number, a
 * probe for a listener, the configuration text and the daemon's shutdown. The port goes into the
 * configuration through the caller's own lines, because binkd_config() writes none itself.
 */
#include "tests/kit/binkd_node.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <fstream>
#include <sstream>

namespace dromlex::testing {

int free_port() {
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  // sin_port is still 0 here, so the kernel picks an unused port; getsockname() then reads back
  // which one.
  bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
  getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
  close(fd);
  return ntohs(address.sin_port);
}

bool accepts_connections(int port) {
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(static_cast<std::uint16_t>(port));
  const bool connected = connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  close(fd);
  return connected;
}

std::string binkd_config(const std::string& dir, int node, const std::vector<std::string>& lines) {
  std::string text = "domain fidonet " + dir + "/outb 2\n"
                     "address 2:5020/" + std::to_string(node) + "@fidonet\n"
                     "sysname \"Node " + std::to_string(node) + "\"\nsysop \"Sysop\"\nlocation \"Test\"\n"
                     "nodeinfo 115200,TCP,BINKP\n"
                     "log " + dir + "/binkd.log\nloglevel 4\nconlog 0\n"
                     "pid-file " + dir + "/binkd.pid\n";
  // The newline is added here, so callers pass their lines without one.
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

std::string host_file_text(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

RunningDaemon::~RunningDaemon() {
  // The negative pid signals the whole process group, which reaches children of the daemon too.
  kill(-started.pid, SIGTERM);
  board.finish(started, 10);
}

}  // namespace dromlex::testing
