/*
 * Kills a dromlex run at chosen system calls and checks that the next run still reaches the state
 * of an uninterrupted one. The constructor makes the uninterrupted run, keeping its call trace and
 * final board state as the reference. every_point() and sample() choose call numbers from that
 * trace, and try_points() spreads them over threads that call try_point(). The object is not
 * changed after construction and each attempt has its own board, so threads share only the figures
 * and the index of the next point.
 */
#include "tests/kit/kill_sweep.h"

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <set>
#include <sstream>
#include <stdexcept>
#include <thread>
#include <utility>

namespace dromlex::testing {

namespace {

const std::string& tracer() {
  static const std::string path = std::string(DROMLEX_BIN_DIR) + "/kill_tracer";
  return path;
}

const std::string& dromlex() {
  static const std::string path = std::string(DROMLEX_BIN_DIR) + "/dromlex";
  return path;
}

std::vector<TracedCall> read_trace(const std::string& path) {
  std::vector<TracedCall> calls;
  std::ifstream in(path);
  for (std::string line; std::getline(in, line);) {
    std::istringstream fields(line);
    TracedCall call;
    std::string pid;
    // The fields are the call's number, pid, process name and call name; the pid is read only to
    // step over it.
    fields >> call.number >> pid >> call.comm >> call.call;
    // The rest of the line is the path, so spaces inside it survive. A call without a path leaves
    // it empty.
    std::getline(fields >> std::ws, call.path);
    calls.push_back(std::move(call));
  }
  return calls;
}

// What kill_tracer's --result file says.
struct TracerResult {
  long counted = 0;
  bool killed = false;
  int orphans = 0;
};

TracerResult read_result(const std::string& path) {
  TracerResult result;
  std::ifstream in(path);
  for (std::string key; in >> key;) {
    if (key == "counted") in >> result.counted;
    if (key == "killed") in >> result.killed;
    if (key == "orphans") in >> result.orphans;
  }
  return result;
}

// The lines of the last run in the sweep board's log.
std::string last_log_block(const TestBoard& board) {
  const std::vector<std::string> lines = board.read_lines(kSweepLog);
  std::size_t start = lines.size();
  while (start > 0 && lines[start - 1].find(">> Dromlex Firing up.") == std::string::npos) --start;
  std::string block;
  // `start` is one past the start line, so stepping back includes that line. When no start line
  // was found, the whole log is shown.
  for (std::size_t i = start > 0 ? start - 1 : 0; i < lines.size(); ++i) block += "    " + lines[i] + "\n";
  return block;
}

// sample() takes each opening of the log as the border between two steps of a run.
bool opens_the_log(const TracedCall& call) {
  return (call.call == "openat" || call.call == "open") && call.path.ends_with("/LOGS/RUN.LOG");
}

}  // namespace

KillSweep::KillSweep(std::string file_mode, std::string calls, bool without_rename_flag, SweepScanner scanner)
    : file_mode_(std::move(file_mode)),
      calls_(std::move(calls)),
      without_rename_flag_(without_rename_flag),
      scanner_(scanner) {
  TestBoard board;
  make_sweep_board(board, file_mode_, scanner_);
  const std::string trace = board.root() + "/trace.txt";
  const TestBoard::Result run = traced_run(board, {"--trace=" + trace});
  if (run.exit_code != 0) throw std::runtime_error("the uninterrupted run failed: " + run.err);
  trace_ = read_trace(trace);
  // The trace lies in the board's root, so it is removed before state_of() looks at the board.
  std::filesystem::remove(trace);
  reference_ = state_of(board);
}

std::vector<long> KillSweep::every_point() const {
  std::vector<long> points;
  for (long n = 1; n <= static_cast<long>(trace_.size()); ++n) points.push_back(n);
  return points;
}

std::vector<long> KillSweep::sample(long nth) const {
  const long last = static_cast<long>(trace_.size());
  std::set<long> points;
  // Call numbers start at 1. A step below 1 would keep the loop from ending, so it is raised to 1.
  for (long n = 1; n <= last; n += std::max(1L, nth)) points.insert(n);
  if (last > 0) points.insert(last);
  // The steps: from one opening of the log to the next.
  long step_start = 1;
  // Runs one past the last call so that the final step is closed too.
  for (long n = 1; n <= last + 1; ++n) {
    if (n <= last && !opens_the_log(trace_[static_cast<std::size_t>(n - 1)])) continue;
    const auto hit = points.lower_bound(step_start);
    // A step without a point gets its middle call. With 50 calls, nth 40 and log openings at 11
    // and 21, the points are 1, 41 and 50; the step from 11 to 20 has none and gets 11 + 10 / 2 =
    // 16.
    if (n > step_start && (hit == points.end() || *hit >= n)) points.insert(step_start + (n - step_start) / 2);
    step_start = n;
  }
  return {points.begin(), points.end()};
}

TestBoard::Result KillSweep::traced_run(const TestBoard& board, std::vector<std::string> options) const {
  options.insert(options.begin(), "--calls=" + calls_);
  if (without_rename_flag_) options.push_back("--no-rename-flag");
  // The tracer's own options must all stand before "--"; after it come the program to trace and
  // its argument.
  options.insert(options.end(), {"--", dromlex(), kSweepLog});
  // LeakSanitizer cannot work under a tracer: in a sanitizer build the leak
  // check is left to the runs that are not traced.
  return board.run_binary(tracer(), options, "C:\\BBS", {{"ASAN_OPTIONS", "detect_leaks=0:abort_on_error=1"}});
}

KillPointResult KillSweep::try_point(long at, bool whole_tree) const {
  KillPointResult result;
  result.at = at;
  // Call numbers count from 1 and the vector from 0. A point outside the trace leaves the process
  // name empty.
  if (at >= 1 && at <= static_cast<long>(trace_.size())) result.comm = trace_[static_cast<std::size_t>(at - 1)].comm;
  TestBoard board;
  make_sweep_board(board, file_mode_, scanner_);
  const std::string result_path = board.root() + "/result.txt";
  std::vector<std::string> options = {"--kill-at=" + std::to_string(at), "--result=" + result_path};
  if (!whole_tree) options.push_back("--caller");
  const TestBoard::Result killed = traced_run(board, options);
  const TracerResult traced = read_result(result_path);
  // As with the trace, this file must be gone before the board is compared with the reference.
  std::filesystem::remove(result_path);
  result.killed = traced.killed;
  // The run ended before it reached this call, so there is no interruption to judge, and
  // try_points() leaves the point out of its figures.
  if (!result.killed) return result;
  // The next run works under the same rename restriction as the killed one. That takes the tracer,
  // here without a kill point; otherwise dromlex runs directly.
  const TestBoard::Result next =
      without_rename_flag_ ? traced_run(board, {}) : board.run("dromlex", {kSweepLog}, "C:\\BBS");
  const std::string differ = differences(reference_, state_of(board));
  // All three must be true: the next run succeeds, no process outlived the killed one, and the
  // board matches the reference.
  result.held = next.exit_code == 0 && traced.orphans == 0 && differ.empty();
  if (!result.held) {
    std::ostringstream report;
    report << "killed at call " << at << " (" << result.comm << ", killed run status " << killed.exit_code << ")";
    if (traced.orphans) report << "; " << traced.orphans << " process(es) outlived the killed run";
    if (next.exit_code != 0) report << "; the next run ended with status " << next.exit_code << ": " << next.err;
    report << "\n" << differ << "the next run's log:\n" << last_log_block(board);
    result.report = report.str();
  }
  return result;
}

KillSweep::Figures KillSweep::try_points(const std::vector<long>& points, bool whole_tree, int threads) const {
  Figures figures;
  std::mutex mutex;
  std::atomic<std::size_t> next{0};
  auto work = [&] {
    // The atomic increment gives each index to one thread, so no point is tried twice and faster
    // threads take more of them.
    for (std::size_t i = next++; i < points.size(); i = next++) {
      KillPointResult result;
      try {
        result = try_point(points[i], whole_tree);
      } catch (const std::exception& failure) {
        // An exception leaving a thread would end the whole test program. Marking the point as
        // killed but not held makes it count as a failure instead of being skipped below.
        result = {points[i], true, false, "", std::string("the point could not be tried: ") + failure.what()};
      }
      std::lock_guard<std::mutex> lock(mutex);
      if (!result.killed) continue;
      ++figures.tried;
      if (result.held) {
        ++figures.held;
      } else {
        figures.failed.push_back(std::move(result));
      }
    }
  };
  std::vector<std::thread> workers;
  // At least one worker runs, even when `threads` is 0 or negative.
  for (int i = 0; i < std::max(1, threads); ++i) workers.emplace_back(work);
  for (std::thread& worker : workers) worker.join();
  // Threads finish in any order; sorting by call number keeps the order of the failures stable
  // between sweeps.
  std::sort(figures.failed.begin(), figures.failed.end(),
            [](const KillPointResult& a, const KillPointResult& b) { return a.at < b.at; });
  return figures;
}

}  // namespace dromlex::testing
