/*
 * Runs the writer program as a child process and steps it over two pipes, one command line down
 * and one "ok" line back. The constructor starts the child and waits for its first "ok"; next()
 * and finish() each send a command and then wait for its answer. finish() also closes the pipes
 * and reaps the child.
 */
#include "tests/kit/slow_writer.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace dromlex::testing {

namespace {

// Waits for the writer's "ok"; false when it ended instead.
bool heard_ok(int fd) {
  std::string line;
  char c;
  while (::read(fd, &c, 1) == 1) {
    if (c == '\n') return line == "ok";
    line += c;
  }
  return false;
}

}  // namespace

SlowWriter::SlowWriter(const std::string& path, const std::vector<std::string>& pieces,
                       const std::string& rename_to) {
  std::vector<std::string> args = {std::string(DROMLEX_BIN_DIR) + "/slow_writer"};
  if (!rename_to.empty()) args.insert(args.end(), {"--rename", rename_to});
  args.push_back(path);
  args.insert(args.end(), pieces.begin(), pieces.end());
  int in[2], out[2];
  // Close-on-exec keeps these descriptors out of the writer program; dup2 makes copies without the
  // flag.
  if (pipe2(in, O_CLOEXEC) != 0 || pipe2(out, O_CLOEXEC) != 0) {
    ADD_FAILURE() << "no pipe for the writer";
    return;
  }
  pid_ = fork();
  if (pid_ == 0) {
    dup2(in[0], 0);
    dup2(out[1], 1);
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    _exit(127);
  }
  ::close(in[0]);
  ::close(out[1]);
  to_writer_ = in[1];
  from_writer_ = out[0];
  EXPECT_TRUE(heard_ok(from_writer_)) << "the writer did not start on " << path;
}

SlowWriter::~SlowWriter() {
  if (pid_ > 0) finish();
}

void SlowWriter::say(const char* line) {
  // Commands are two bytes long: a letter and the newline.
  EXPECT_EQ(::write(to_writer_, line, 2), 2);
}

void SlowWriter::next() {
  say("n\n");
  EXPECT_TRUE(heard_ok(from_writer_)) << "the writer did not write its next piece";
}

bool SlowWriter::finish() {
  if (pid_ <= 0) return false;
  say("f\n");
  bool done = heard_ok(from_writer_);
  ::close(to_writer_);
  ::close(from_writer_);
  int status = 0;
  waitpid(pid_, &status, 0);
  // Marks the child as reaped, so the destructor does not finish it again.
  pid_ = -1;
  return done && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace dromlex::testing
