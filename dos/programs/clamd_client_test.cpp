/*
 * Tests the reading of clamd's replies on fixed strings, and the client itself against a running
 * clamd. The fixture writes one signature, a file that matches it and a harmless file larger than
 * the stream limit; start_clamd must run before the server is used. The infected file then goes
 * through each transfer, and the last checks run after the server has stopped.
 */
#include "dos/programs/clamd_client.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <memory>

#include <gtest/gtest.h>

#include "dos/programs/scan_testing.h"
#include "tests/kit/clamd_server.h"

namespace dromlex {
namespace {

using testing::ClamdServer;

TEST(ClamdReply, WhatEachAnswerMeans) {
  struct Case {
    const char* reply;
    ScanVerdict::Kind kind;
    const char* detail;
  };
  // The lstat case has a second ": " that must survive; the last case has an empty virus name and
  // must not pass as infected.
  const Case cases[] = {
      {"fd[7]: OK", ScanVerdict::Kind::clean, ""},
      {"stream: Eicar-Test-Signature.UNOFFICIAL FOUND", ScanVerdict::Kind::infected,
       "Eicar-Test-Signature.UNOFFICIAL"},
      {"INSTREAM size limit exceeded. ERROR", ScanVerdict::Kind::not_scanned, "INSTREAM size limit exceeded."},
      {"fd[7]: lstat() failed: No such file or directory. ERROR", ScanVerdict::Kind::not_scanned,
       "lstat() failed: No such file or directory."},
      {"UNKNOWN COMMAND", ScanVerdict::Kind::not_scanned, "unexpected answer: UNKNOWN COMMAND"},
      {"fd[7]:  FOUND", ScanVerdict::Kind::not_scanned, "unexpected answer: fd[7]:  FOUND"},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.reply);
    ScanVerdict verdict = read_clamd_reply(test.reply);
    EXPECT_EQ(verdict.kind, test.kind);
    EXPECT_EQ(verdict.detail, test.detail);
  }
}

// A TCP port that nothing listens on at the moment: the kernel's choice.
int free_tcp_port() {
  int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t size = sizeof address;
  // Port 0 lets the kernel pick; getsockname then reads the chosen port back, in network order.
  bind(fd, reinterpret_cast<sockaddr*>(&address), size);
  getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size);
  close(fd);
  return ntohs(address.sin_port);
}

class ClamdClientTest : public ::testing::Test {
 protected:
  ClamdClientTest() {
    tmp.write("db/EICAR.HDB", eicar_signature());
    tmp.write("EICAR.COM", eicar());
    // 4096 bytes exceed the 1 KiB stream limit, which does not apply to a descriptor scan, so this
    // file tells the two ways apart.
    tmp.write("CLEAN.TXT", std::string(4096, 'x'));
  }
  // Streams beyond 1 KiB are refused.
  void start_clamd() {
    clamd = std::make_unique<ClamdServer>(
        tmp.path(), tmp.file("db"), "StreamMaxLength 1K\nTCPSocket " + std::to_string(port) + "\nTCPAddr 127.0.0.1\n");
  }
  ScanVerdict scan(const ClamdClient& client, const std::string& name) {
    // A fresh descriptor for each scan, so that none starts at an offset left by the one before.
    int fd = open(tmp.file(name).c_str(), O_RDONLY | O_CLOEXEC);
    ScanVerdict verdict = client.scan(fd, std::chrono::steady_clock::now() + std::chrono::seconds(30));
    close(fd);
    return verdict;
  }
  TempDir tmp;
  // Chosen once per test, so the server's configuration and the client's address name the same
  // port.
  const int port = free_tcp_port();
  // Declared after tmp and so destroyed before it, while the directory object still exists.
  std::unique_ptr<ClamdServer> clamd;
};

// By descriptor and by stream over the local socket, by stream over TCP;
// a stream clamd refuses is no scan.
TEST_F(ClamdClientTest, EveryTransferFindsTheVirus) {
  DROMLEX_REQUIRE_CLAMD();
  start_clamd();
  const ClamdAddress local{clamd->socket_path(), "", 0};
  const ClamdAddress tcp{"", "127.0.0.1", port};
  for (const ClamdClient& client : {ClamdClient(local), ClamdClient(local, ClamdClient::Transfer::by_stream),
                                    ClamdClient(tcp)}) {
    SCOPED_TRACE(client.address().text());
    std::string why;
    EXPECT_TRUE(client.ping(std::chrono::steady_clock::now() + std::chrono::seconds(10), why)) << why;
    ScanVerdict found = scan(client, "EICAR.COM");
    EXPECT_EQ(found.kind, ScanVerdict::Kind::infected) << found.detail;
    EXPECT_EQ(found.detail, "Eicar-Test-Signature.UNOFFICIAL");
  }
  EXPECT_EQ(scan(ClamdClient(local), "CLEAN.TXT").kind, ScanVerdict::Kind::clean);
  // The stream is refused for its size, and the verdict must carry clamd's own reason, not just a
  // failed send.
  ScanVerdict refused = scan(ClamdClient(tcp), "CLEAN.TXT");
  EXPECT_EQ(refused.kind, ScanVerdict::Kind::not_scanned);
  EXPECT_NE(refused.detail.find("size limit"), std::string::npos) << refused.detail;

  // With the server gone, a file known to be infected must come back as not_scanned, not as clean.
  clamd->stop();
  std::string why;
  EXPECT_FALSE(ClamdClient(local).ping(std::chrono::steady_clock::now() + std::chrono::seconds(10), why));
  EXPECT_NE(why.find("cannot connect"), std::string::npos) << why;
  EXPECT_EQ(scan(ClamdClient(tcp), "EICAR.COM").kind, ScanVerdict::Kind::not_scanned);
}

}  // namespace
}  // namespace dromlex
