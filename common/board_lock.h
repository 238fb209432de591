#pragma once
// One program at a time per board. A dromlex run holds its board's lock from
// before its first log line to its end; dromcfg holds it while it writes
// DROMLEX.CFG, so that a run never reads a half-written one. The board is the
// directory that holds DROMLEX.CFG. The lock is the kernel's own (it leaves
// no file behind and ends with the process that holds it, however that
// process ends), so a killed holder never blocks the next program. rafile
// does not take it: the file base keeps SQLite's own locking.
//
// The host implementation is dos/fs/directory_lock.h.

#include <chrono>
#include <functional>

namespace dromlex {

class BoardLock {
 public:
  virtual ~BoardLock() = default;

  // Takes the lock, waiting at most `patience` for another holder to let it
  // go. When another program holds it, `on_wait` is called once before the
  // wait begins (to tell the user why nothing happens). True once the lock
  // is held (until release() or destruction); false when `patience` ran out
  // first. A patience of zero asks without waiting, which suits an
  // interactive program: it tells its user that a run is working on the
  // board and lets them try again, instead of hanging for minutes.
  // Taking a lock already held by this object returns true at once.
  virtual bool acquire(std::chrono::milliseconds patience, const std::function<void()>& on_wait) = 0;

  // Lets the lock go; nothing when it is not held.
  virtual void release() = 0;
};

// How long a dromlex run waits for another program on its board to end
// before it gives up.
inline constexpr std::chrono::minutes kRunLockPatience{10};

}  // namespace dromlex
