// The full kill sweep: dromlex on the sweep board (tests/kit/sweep_board.h)
// killed at every system call of an uninterrupted run, the whole tree of
// processes and the calling process alone, in both file modes; after each
// kill one more run must leave the board, the file base and the inbound
// directory as one uninterrupted run leaves them, with nothing left over.
// It takes a while (about a second of work per point, spread over the
// cores); the test command runs a sample of it (tests/kill_sweep_test.cpp).
//
//   build/bin/kill_sweep_bench [--modes=COPY,DELETE] [--kills=tree,caller]
//                              [--calls=all|files] [--every=N] [--points=N,...] [--threads=N] [--nfs]
//                              [--scanner=clamscan]
//
// --every=N tries every N-th point only (and one in each step of the run);
// --points=N,M tries those alone (a point that did not hold, again);
// --nfs renames as on NFS and CIFS (RENAME_NOREPLACE refused: by link and
// unlink), in the killed runs and in those after them; --scanner=clamscan
// scans by a host TBSCAN that runs clamscan (the scanner in the tree)
// instead of ClamAV in process.
// Prints per mode and kind of kill the points tried and held, and each
// point that did not hold with what differed. Exit status 0 when every
// point held.

#include <chrono>
#include <iostream>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "tests/kit/kill_sweep.h"
#include "tests/kit/text_lines.h"

int main(int argc, char** argv) {
  using dromlex::testing::KillSweep;
  using dromlex::testing::split_lines;
  std::vector<std::string> modes = {"COPY", "DELETE"};
  std::vector<std::string> kills = {"tree", "caller"};
  std::string calls = "all";
  long every = 1;
  bool nfs = false;
  dromlex::testing::SweepScanner scanner = dromlex::testing::SweepScanner::built_in;
  std::vector<long> only;  // --points=N,M: these points alone
  int threads = static_cast<int>(std::thread::hardware_concurrency());
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg.starts_with("--modes=")) {
      modes = split_lines(arg.substr(8), ",");
    } else if (arg.starts_with("--kills=")) {
      kills = split_lines(arg.substr(8), ",");
    } else if (arg.starts_with("--calls=")) {
      calls = arg.substr(8);
    } else if (arg.starts_with("--every=")) {
      every = std::stol(std::string(arg.substr(8)));
    } else if (arg.starts_with("--points=")) {
      for (const std::string& point : split_lines(arg.substr(9), ",")) only.push_back(std::stol(point));
    } else if (arg == "--scanner=clamscan") {
      scanner = dromlex::testing::SweepScanner::clamscan;
    } else if (arg == "--nfs") {
      nfs = true;
    } else if (arg.starts_with("--threads=")) {
      threads = std::stoi(std::string(arg.substr(10)));
    } else {
      std::cerr << "kill_sweep_bench: unknown option " << arg << "\n";
      return 2;
    }
  }
  bool all_held = true;
  long tried = 0;
  long held = 0;
  for (const std::string& mode : modes) {
    const KillSweep sweep(mode, calls, nfs, scanner);
    const std::vector<long> points = !only.empty() ? only : every > 1 ? sweep.sample(every) : sweep.every_point();
    for (const std::string& kill : kills) {
      const auto start = std::chrono::steady_clock::now();
      const KillSweep::Figures figures = sweep.try_points(points, kill == "tree", threads);
      const auto seconds =
          std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - start).count();
      std::cout << mode << " mode, killing the " << (kill == "tree" ? "whole tree" : "calling process alone")
                << (nfs ? ", renaming as on NFS" : "")
                << (scanner == dromlex::testing::SweepScanner::clamscan ? ", scanning by a clamscan process" : "")
                << ", " << calls << " calls (" << sweep.trace().size() << " in a run): " << figures.tried
                << " kill points tried, " << figures.held << " held (" << seconds << " s)\n"
                << std::flush;
      for (const auto& failed : figures.failed) std::cout << "  " << failed.report << "\n";
      tried += figures.tried;
      held += figures.held;
      all_held = all_held && figures.failed.empty();
    }
  }
  std::cout << "in all: " << tried << " kill points tried, " << held << " held\n";
  return all_held ? 0 : 1;
}
