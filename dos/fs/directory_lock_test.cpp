/*
 * Checks the exclusive lock on a directory: a second holder is refused or waits, a killed holder
 * frees it although its child lives on, and a missing directory raises an error. The second test
 * forks, so that the holder is a real process that can be killed without cleaning up.
 */
#include "dos/fs/directory_lock.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include <gtest/gtest.h>

#include "common/dos_error.h"
#include "tests/kit/temp_dir.h"

namespace dromlex {
namespace {

using std::chrono::milliseconds;

bool is_empty_dir(const std::string& dir) {
  // A default-made iterator is the end, so equality means not one entry; "." and ".." are left out
  // by the library.
  return std::filesystem::directory_iterator(dir) == std::filesystem::directory_iterator();
}

// Two holders in one process conflict just as two processes do: flock locks
// belong to the open directory, not to the process.
TEST(DirectoryLock, SecondHolderWaitsToldOnceAndGetsItWhenTheFirstLetsGo) {
  TempDir board;
  DirectoryLock first(board.path());
  DirectoryLock second(board.path());
  int waits = 0;
  ASSERT_TRUE(first.acquire(milliseconds(0), [&] { ++waits; }));
  EXPECT_EQ(waits, 0);
  EXPECT_TRUE(first.acquire(milliseconds(0), nullptr)) << "held already";

  // No patience still means one call of on_wait before giving up, so each of these failed attempts
  // adds exactly one.
  EXPECT_FALSE(second.acquire(milliseconds(0), [&] { ++waits; }));
  EXPECT_EQ(waits, 1);
  const auto asked = std::chrono::steady_clock::now();
  EXPECT_FALSE(second.acquire(milliseconds(150), [&] { ++waits; }));
  EXPECT_GE(std::chrono::steady_clock::now() - asked, milliseconds(150));
  EXPECT_EQ(waits, 2);

  std::thread letting_go([&] {
    std::this_thread::sleep_for(milliseconds(50));
    first.release();
  });
  EXPECT_TRUE(second.acquire(milliseconds(5000), nullptr));
  letting_go.join();
  EXPECT_FALSE(first.acquire(milliseconds(0), nullptr));
  second.release();
  EXPECT_TRUE(first.acquire(milliseconds(0), nullptr));
  EXPECT_TRUE(is_empty_dir(board.path())) << "the lock leaves no file";
}

TEST(DirectoryLock, EndsWithItsHolderButNotWithTheProgramsItStarted) {
  TempDir board;
  const pid_t holder = fork();
  ASSERT_GE(holder, 0);
  if (holder == 0) {
    DirectoryLock lock(board.path());
    // _exit ends the child without running the exit handlers and destructors it inherited from the
    // test program.
    if (!lock.acquire(milliseconds(0), nullptr)) _exit(2);
    // A program the holder starts outlives it, as an external utility may.
    if (fork() == 0) {
      const int null_fd = open("/dev/null", O_WRONLY);  // not the test's output
      dup2(null_fd, 1);
      dup2(null_fd, 2);
      execl("/bin/sleep", "sleep", "5", static_cast<char*>(nullptr));
      _exit(127);
    }
    pause();
    _exit(0);
  }
  DirectoryLock lock(board.path());
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (lock.acquire(milliseconds(0), nullptr)) {  // until the child holds it
    lock.release();
    ASSERT_LT(std::chrono::steady_clock::now(), deadline);
    std::this_thread::sleep_for(milliseconds(2));
  }
  kill(holder, SIGKILL);
  waitpid(holder, nullptr, 0);
  // The sleeper runs for five seconds, longer than the two allowed here, so the lock can be had in
  // time only if exec closed the sleeper's copy of the descriptor.
  EXPECT_TRUE(lock.acquire(milliseconds(2000), nullptr));
}

TEST(DirectoryLock, MissingDirectoryIsPathNotFound) {
  TempDir board;
  try {
    DirectoryLock lock(board.path() + "/GONE");
    FAIL() << "no error";
  } catch (const DosError& failure) {
    EXPECT_STREQ(failure.what(), kPathNotFound);
  }
}

}  // namespace
}  // namespace dromlex
