#pragma once
// Closes file descriptors on a thread of its own.
//
// Removing a file whose blocks go back to the disk can cost far more than
// the removal of its name: on a disk mounted with `discard` the kernel
// waits for the device to discard every freed block, about 0.1 ms a file.
// A descriptor held across the removal keeps the file (not its name) alive,
// and its last close is where the blocks are freed: handed to this closer,
// that wait overlaps the caller's next work instead of adding to it.
//
// Descriptors are closed in the order given, `batch` at a time: the thread
// is woken when that many wait (waking it for each would cost the caller
// more than the close), and the destructor closes the rest. At most
// `most_waiting` wait at a time: close_later blocks while that many are
// queued, so a run never holds more descriptors than that. The destructor
// returns when every descriptor given is closed. One owner thread calls close_later; the
// closer's own thread only closes.

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>
#include <thread>

#include <unistd.h>

namespace dromlex {

class BackgroundCloser {
 public:
  // How a descriptor is closed: ::close, or a test's stand-in.
  using Close = int (*)(int fd);

  explicit BackgroundCloser(std::size_t batch = 16, std::size_t most_waiting = 64,
                            Close close = ::close);
  ~BackgroundCloser();
  BackgroundCloser(const BackgroundCloser&) = delete;
  BackgroundCloser& operator=(const BackgroundCloser&) = delete;

  // Takes `fd` over and closes it soon; the thread starts with the first.
  void close_later(int fd);

 private:
  void close_waiting();

  const std::size_t batch_;
  const std::size_t most_waiting_;
  const Close close_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<int> waiting_;
  bool stopping_ = false;
  std::thread thread_;
};

}  // namespace dromlex
