/*
 * Passes descriptors from the owner to a worker thread through one queue under one mutex.
 * close_later fills the queue, close_waiting empties it, and the destructor sets stopping_ and
 * joins. Both sides wait on the same condition variable, hence notify_all.
 */
#include "dos/fs/background_closer.h"

#include <unistd.h>

#include <algorithm>
#include <system_error>

namespace dromlex {

// most_waiting is raised to at least batch: with 4 against 16 the owner would block at 4 while the
// thread waited for 16.
BackgroundCloser::BackgroundCloser(std::size_t batch, std::size_t most_waiting, Close close)
    : batch_(std::max<std::size_t>(batch, 1)),
      most_waiting_(std::max(most_waiting, batch_)),
      close_(close) {}

BackgroundCloser::~BackgroundCloser() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  changed_.notify_all();
  if (thread_.joinable()) thread_.join();
}

void BackgroundCloser::close_later(int fd) {
  std::unique_lock<std::mutex> lock(mutex_);
  if (!thread_.joinable()) {
    try {
      thread_ = std::thread([this] { close_waiting(); });
    } catch (const std::system_error&) {
      // No thread to be had: the caller waits for the close itself.
      lock.unlock();
      close_(fd);
      return;
    }
  }
  changed_.wait(lock, [this] { return waiting_.size() < most_waiting_; });
  waiting_.push_back(fd);
  if (waiting_.size() >= batch_) changed_.notify_all();
}

void BackgroundCloser::close_waiting() {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    changed_.wait(lock, [this] { return stopping_ || waiting_.size() >= batch_; });
    if (waiting_.empty()) return;  // stopping, and nothing left
    while (!waiting_.empty()) {
      int fd = waiting_.front();
      waiting_.pop_front();
      changed_.notify_all();  // room for one more
      // Unlocked so that the owner can queue more during a slow close.
      lock.unlock();
      close_(fd);
      lock.lock();
    }
  }
}

}  // namespace dromlex
