#include "dos/fs/background_closer.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

namespace dromlex {
namespace {

// Pipes whose write ends go to the closer: a read end reads end-of-file
// once its write end is closed, and EAGAIN while it is open.
struct Pipes {
  std::vector<std::array<int, 2>> ends;
  explicit Pipes(int count) : ends(static_cast<std::size_t>(count)) {
    for (auto& pipe_ends : ends) {
      if (pipe2(pipe_ends.data(), O_NONBLOCK | O_CLOEXEC) != 0) ADD_FAILURE() << "no pipe";
    }
  }
  ~Pipes() {
    for (auto& pipe_ends : ends) close(pipe_ends[0]);
  }
  bool write_end_closed(std::size_t i) const {
    char byte;
    return read(ends[i][0], &byte, 1) == 0;
  }
};

TEST(BackgroundCloser, EveryDescriptorIsClosedWhenTheCloserIsGone) {
  for (int count : {1, 3, 50}) {  // below a batch, and past the most waiting
    Pipes pipes(count);
    {
      BackgroundCloser closer(4, 8);
      for (auto& pipe_ends : pipes.ends) closer.close_later(pipe_ends[1]);
    }
    for (std::size_t i = 0; i < pipes.ends.size(); ++i) {
      EXPECT_TRUE(pipes.write_end_closed(i)) << i << " of " << count;
    }
  }
}

TEST(BackgroundCloser, AFullBatchIsClosedWhileTheOwnerGoesOn) {
  Pipes pipes(5);
  BackgroundCloser closer(4, 8);
  for (auto& pipe_ends : pipes.ends) closer.close_later(pipe_ends[1]);
  // The first four are a batch: closed without the closer's end. Bounded
  // wait for the last of them.
  pollfd last{pipes.ends[3][0], POLLIN, 0};
  ASSERT_EQ(poll(&last, 1, 10'000), 1);
  for (std::size_t i = 0; i < 4; ++i) EXPECT_TRUE(pipes.write_end_closed(i)) << i;
}

// A close that waits until the test lets it go: the closer as slow as a
// disk that discards every freed block.
std::atomic<bool> closes_held{false};
std::atomic<int> closes_entered{0};
int held_close(int fd) {
  ++closes_entered;
  while (closes_held) std::this_thread::yield();
  return ::close(fd);
}

// While the closer cannot keep up, the owner waits once `most_waiting`
// descriptors are queued: no more than that are ever held open for it.
TEST(BackgroundCloser, NoMoreThanTheMostWaitingAreHeld) {
  constexpr int kGiven = 12;
  Pipes pipes(kGiven);
  closes_held = true;
  closes_entered = 0;
  std::atomic<int> handed{0};
  {
    BackgroundCloser closer(2, 4, held_close);
    std::thread owner([&] {
      for (auto& pipe_ends : pipes.ends) {
        closer.close_later(pipe_ends[1]);
        ++handed;
      }
    });
    while (closes_entered == 0) std::this_thread::yield();
    // One in its close, four waiting; the owner is held at the fifth.
    for (int spin = 0; spin < 1000 && handed < 5; ++spin) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(handed, 5);
    closes_held = false;
    owner.join();
  }
  EXPECT_EQ(handed, kGiven);
  for (std::size_t i = 0; i < pipes.ends.size(); ++i) EXPECT_TRUE(pipes.write_end_closed(i)) << i;
}

}  // namespace
}  // namespace dromlex
