// kill_tracer: runs a program under KillTracer (tests/kit/kill_tracer.h).
//
//   kill_tracer [--calls=files|all|NAME,NAME...] [--kill-at=N] [--caller]
//               [--no-rename-flag] [--trace=FILE] [--result=FILE] -- PROGRAM [ARG...]
//
// --calls: the calls that count (default: files, those that change the
// disk); --kill-at: SIGKILL as the N-th counted call begins, to the whole
// tree of processes, or with --caller to the calling process alone;
// --no-rename-flag: renameat2's RENAME_NOREPLACE fails with EINVAL, as on
// NFS;
// --trace: each counted call as "N PID COMM CALL [PATH]"; --result: "counted N",
// "killed 0|1" and "orphans N" on three lines. The exit status is the
// program's (128 + signal when a signal ended it), 125 for a usage error.

#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "tests/kit/kill_tracer.h"
#include "tests/kit/text_lines.h"

namespace {

int usage(const std::string& why) {
  std::cerr << "kill_tracer: " << why
            << "\nusage: kill_tracer [--calls=files|all|NAME,...] [--kill-at=N] [--caller] [--trace=FILE]"
               " [--result=FILE] -- PROGRAM [ARG...]\n";
  return 125;
}

}  // namespace

int main(int argc, char** argv) {
  using dromlex::testing::KillTracer;
  using dromlex::testing::split_lines;
  KillTracer::Plan plan;
  plan.calls = KillTracer::file_changes();
  std::string result_path;
  int i = 1;
  for (; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--") {
      ++i;
      break;
    }
    try {
      if (arg.starts_with("--calls=")) {
        const std::string which(arg.substr(8));
        plan.calls = which == "all" ? std::set<long>{}
                     : which == "files" ? KillTracer::file_changes()
                                        : KillTracer::calls_named(split_lines(which, ","));
      } else if (arg.starts_with("--kill-at=")) {
        plan.kill_at = std::stol(std::string(arg.substr(10)));
      } else if (arg == "--caller") {
        plan.whole_tree = false;
      } else if (arg == "--no-rename-flag") {
        plan.without_rename_flag = true;
      } else if (arg.starts_with("--trace=")) {
        plan.trace_path = arg.substr(8);
      } else if (arg.starts_with("--result=")) {
        result_path = arg.substr(9);
      } else {
        return usage("unknown option " + std::string(arg));
      }
    } catch (const std::exception& error) {
      return usage(error.what());
    }
  }
  if (i >= argc) return usage("no program given");
  const KillTracer::Outcome outcome = KillTracer::run(plan, std::vector<std::string>(argv + i, argv + argc));
  if (outcome.status < 0) return usage(std::string("cannot trace ") + argv[i]);
  if (!result_path.empty()) {
    std::ofstream(result_path) << "counted " << outcome.counted << "\nkilled " << (outcome.killed ? 1 : 0)
                               << "\norphans " << outcome.orphans << "\n";
  }
  return outcome.status;
}
