#pragma once
// Kill sweeps over the sweep board (sweep_board.h): dromlex, and the tree of
// processes it starts, killed by SIGKILL at a chosen system call (by
// kill_tracer), then run once more normally; the board, the file base and
// the inbound directory must then be those of one uninterrupted run, with
// nothing left over and no process outliving the killed run.
//
// A point is the n-th counted call of a run in one file mode, killing the
// whole tree or the calling process alone. The full sweep tries every
// point; a sample tries every n-th and, where that misses a step of the run
// (the calls between two writes of the activity log), one point within it.

#include <string>
#include <vector>

#include "tests/kit/sweep_board.h"

namespace dromlex::testing {

// One counted call of an uninterrupted run's trace.
struct TracedCall {
  long number = 0;   // 1 for the first counted call
  std::string comm;  // the process (or thread) that made it: dromlex, unzip, ...
  std::string call;  // renameat2, ...
  std::string path;  // the first path it names, if any
};

struct KillPointResult {
  long at = 0;
  bool killed = false;  // false: the run ended before its at-th call (not a point)
  bool held = false;
  std::string comm;     // who made the call the kill came at
  std::string report;   // why it did not hold
};

class KillSweep {
 public:
  // `file_mode` "COPY" or "DELETE"; `calls` as kill_tracer's --calls
  // ("files": those that change the disk, "all": every call). With
  // `without_rename_flag` every run renames as on NFS (kill_tracer's
  // --no-rename-flag); `scanner` as make_sweep_board takes it.
  KillSweep(std::string file_mode, std::string calls, bool without_rename_flag = false,
            SweepScanner scanner = SweepScanner::built_in);

  // The board after one uninterrupted run, and that run's counted calls.
  const BoardState& reference() const { return reference_; }
  const std::vector<TracedCall>& trace() const { return trace_; }

  // Every point 1 .. trace().size().
  std::vector<long> every_point() const;
  // Every `nth` point from the first, the last, and one in each step of the
  // run that those miss.
  std::vector<long> sample(long nth) const;

  // Kills a fresh board's run at `at` (the whole tree, or the caller alone),
  // runs it once more and compares.
  KillPointResult try_point(long at, bool whole_tree) const;

  struct Figures {
    long tried = 0;  // points at which a kill came
    long held = 0;
    std::vector<KillPointResult> failed;
  };
  // try_point for each of `points` on `threads` threads at once.
  Figures try_points(const std::vector<long>& points, bool whole_tree, int threads) const;

 private:
  // dromlex under kill_tracer with `options`, on `board`.
  TestBoard::Result traced_run(const TestBoard& board, std::vector<std::string> options) const;

  std::string file_mode_;
  std::string calls_;
  bool without_rename_flag_;
  SweepScanner scanner_;
  BoardState reference_;
  std::vector<TracedCall> trace_;
};

}  // namespace dromlex::testing
