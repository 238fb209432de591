#pragma once
// Test support: a program run under ptrace with every process and thread it
// starts, its system calls counted in the order they begin, and SIGKILL
// delivered as the n-th chosen call begins (the call itself is not made):
// to the whole tree of processes (a power cut of the program and of what it
// started) or to the calling process alone (an unpacker that dies under a
// program that goes on). strace cannot do either: it counts each process's
// calls apart and kills only the caller.
//
//   KillTracer::Plan plan;
//   plan.calls = KillTracer::file_changes();
//   plan.kill_at = 120;
//   plan.whole_tree = true;
//   KillTracer::Outcome outcome = KillTracer::run(plan, {"/usr/bin/dromlex", "C:\\LOG"});

#include <set>
#include <string>
#include <vector>

namespace dromlex::testing {

class KillTracer {
 public:
  struct Plan {
    // The system call numbers that count; empty: every call.
    std::set<long> calls;
    // The counted call at whose beginning the kill comes; 0: none.
    long kill_at = 0;
    // The whole tree is killed, else the calling process alone.
    bool whole_tree = true;
    // renameat2 with RENAME_NOREPLACE fails with EINVAL (it is not made),
    // as on NFS and CIFS.
    bool without_rename_flag = false;
    // Where each counted call is written as "N PID COMM CALL [PATH]", one
    // a line (PATH: the first path the call names); empty: nowhere.
    std::string trace_path;
  };

  struct Outcome {
    // The program's wait status as the shell gives it: its exit code, or
    // 128 + the signal that ended it; -1 when it could not be started.
    int status = -1;
    long counted = 0;       // calls counted, up to the kill when there was one
    bool killed = false;    // the kill came
    // Processes of the tree still alive when the program had ended, which
    // the tracer then killed: orphans the program left behind.
    int orphans = 0;
  };

  // Runs `argv` (argv[0] a path) in the current directory with the current
  // environment and `plan`; waits for the program and all it started.
  static Outcome run(const Plan& plan, const std::vector<std::string>& argv);

  // The calls by which a program changes files and directories on the disk.
  static std::set<long> file_changes();
  // The numbers of the calls named (x86-64 names such as "renameat2");
  // throws std::invalid_argument for a name it does not know.
  static std::set<long> calls_named(const std::vector<std::string>& names);
  // The x86-64 name of call `number`, "syscall_NNN" for one it does not know.
  static std::string call_name(long number);
};

}  // namespace dromlex::testing
