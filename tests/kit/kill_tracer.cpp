/*
 * Follows a program and its descendants through ptrace stops, counts the chosen system calls as
 * they begin and kills at the planned one. run() forks a child that stops itself before exec, so
 * that the trace options are in force, and hands it to Tracing. There one waitpid loop sorts the
 * stops into system calls, new tasks and signals; each stop is answered by a resume, without which
 * the task would stand still. The loop ends when the task map is empty, and the flag set by the
 * kill ends counting and rename refusals.
 */
#include "tests/kit/kill_tracer.h"

#include <signal.h>
#include <sys/ptrace.h>
#include <sys/syscall.h>
#include <sys/uio.h>
#include <sys/user.h>
#include <sys/wait.h>
#include <unistd.h>
#include <linux/fs.h>

#include <cerrno>
#include <cstring>
#include <cstddef>
#include <fstream>
#include <map>
#include <stdexcept>
#include <utility>

namespace dromlex::testing {

namespace {

// The calls a trace may name; the rest are written by number.
#define DROMLEX_CALLS(X)                                                                                  \
  X(read) X(write) X(open) X(close) X(stat) X(fstat) X(lstat) X(poll) X(lseek) X(mmap) X(mprotect)      \
  X(munmap) X(brk) X(rt_sigaction) X(rt_sigprocmask) X(ioctl) X(pread64) X(pwrite64) X(readv) X(writev) \
  X(access) X(pipe) X(select) X(mremap) X(madvise) X(dup) X(dup2) X(nanosleep) X(getpid) X(sendfile)   \
  X(socket) X(connect) X(sendto) X(recvfrom) X(sendmsg) X(recvmsg) X(clone) X(fork) X(vfork) X(execve)  \
  X(exit) X(wait4) X(kill) X(uname) X(fcntl) X(flock) X(fsync) X(fdatasync) X(truncate) X(ftruncate)   \
  X(getdents) X(getcwd) X(chdir) X(fchdir) X(rename) X(mkdir) X(rmdir) X(creat) X(link) X(unlink)      \
  X(symlink) X(readlink) X(chmod) X(fchmod) X(chown) X(fchown) X(lchown) X(umask) X(utime) X(statfs)   \
  X(fstatfs) X(prctl) X(arch_prctl) X(gettid) X(futex) X(getdents64) X(set_tid_address) X(fadvise64)  \
  X(clock_gettime) X(clock_nanosleep) X(exit_group) X(tgkill) X(openat) X(mkdirat) X(fchownat)         \
  X(futimesat) X(newfstatat) X(unlinkat) X(renameat) X(linkat) X(symlinkat) X(readlinkat) X(fchmodat)  \
  X(faccessat) X(pselect6) X(ppoll) X(set_robust_list) X(utimensat) X(fallocate) X(eventfd2) X(dup3)   \
  X(pipe2) X(prlimit64) X(renameat2) X(getrandom) X(memfd_create) X(copy_file_range) X(statx)          \
  X(rseq) X(clone3) X(close_range) X(openat2) X(faccessat2) X(sigaltstack) X(getuid) X(geteuid)        \
  X(getgid) X(getegid) X(getppid) X(setpgid) X(sched_getaffinity) X(sched_yield) X(fsetxattr)          \
  X(fgetxattr) X(flistxattr) X(sync_file_range) X(syncfs) X(epoll_create1) X(epoll_ctl) X(epoll_wait)

const std::map<long, std::string>& names_by_number() {
  // The list expands to pairs such as {SYS_read, "read"}, so name and number cannot drift apart.
  static const std::map<long, std::string> names = {
#define DROMLEX_NAME(call) {SYS_##call, #call},
      DROMLEX_CALLS(DROMLEX_NAME)
#undef DROMLEX_NAME
  };
  return names;
}

// Which argument of a call names its (first) path: 0 or 1; -1 for none.
int path_argument(long number) {
  switch (number) {
    case SYS_open: case SYS_creat: case SYS_stat: case SYS_lstat: case SYS_access: case SYS_truncate:
    case SYS_chdir: case SYS_rename: case SYS_mkdir: case SYS_rmdir: case SYS_link: case SYS_unlink:
    case SYS_readlink: case SYS_chmod: case SYS_chown: case SYS_lchown: case SYS_utime: case SYS_statfs:
    case SYS_execve:
      return 0;
    // These take a directory descriptor first, so the path is argument 1. Where a call names two
    // paths, as renameat does, this is the old one.
    case SYS_openat: case SYS_mkdirat: case SYS_fchownat: case SYS_newfstatat: case SYS_unlinkat:
    case SYS_renameat: case SYS_renameat2: case SYS_linkat: case SYS_readlinkat: case SYS_fchmodat:
    case SYS_faccessat: case SYS_faccessat2: case SYS_utimensat: case SYS_statx: case SYS_openat2:
      return 1;
    default:
      return -1;
  }
}

// The text at `address` in the memory of `pid`, at most a path's length.
std::string text_of(pid_t pid, unsigned long long address) {
  char buffer[4096];
  iovec local{buffer, sizeof buffer};
  iovec remote{reinterpret_cast<void*>(address), sizeof buffer};
  const ssize_t got = process_vm_readv(pid, &local, 1, &remote, 1, 0);
  // An address that cannot be read, such as a null path, gives an empty text.
  if (got <= 0) return {};
  // strnlen stops at the bytes read when no null byte is among them, so a longer text is cut, not
  // overrun.
  return std::string(buffer, strnlen(buffer, static_cast<std::size_t>(got)));
}

// Kept for each thread as well as each process, since ptrace stops them one by one.
struct Task {
  bool started = false;  // its first stop (the SIGSTOP of a new task) was seen
  bool refused = false;  // the call it is in was not made: it returns EINVAL
};

// A traced tree: the tasks alive, the counting and the kill.
class Tracing {
 public:
  // The plan is held by reference and must outlive this object. The program is marked started
  // because run() has already consumed its first SIGSTOP.
  Tracing(const KillTracer::Plan& plan, pid_t program) : plan_(plan), program_(program) {
    tasks_[program].started = true;
    if (!plan_.trace_path.empty()) trace_.open(plan_.trace_path);
  }

  KillTracer::Outcome follow() {
    resume(program_, 0);
    while (!tasks_.empty()) {
      int status = 0;
      // __WALL includes threads and other clone children, which a plain wait would pass over.
      const pid_t pid = waitpid(-1, &status, __WALL);
      if (pid < 0) {
        if (errno == EINTR) continue;
        break;  // ECHILD: nothing left
      }
      if (WIFEXITED(status) || WIFSIGNALED(status)) {
        ended(pid, status);
      } else if (WIFSTOPPED(status)) {
        stopped(pid, status);
      }
    }
    return outcome_;
  }

 private:
  // Lets the task run to its next system call entry or exit; `signal` is delivered to it on the
  // way, 0 for none.
  void resume(pid_t pid, int signal) { ptrace(PTRACE_SYSCALL, pid, nullptr, reinterpret_cast<void*>(signal)); }

  void ended(pid_t pid, int status) {
    // Erased first, so that the loop below meets only the tasks that outlived the program.
    tasks_.erase(pid);
    if (pid != program_) return;
    // Exit code 3 gives 3; an end by SIGKILL (9) gives 137.
    outcome_.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    // What lives on was started by the program and not waited for.
    for (const auto& [task, state] : tasks_) {
      // Threads of the program share its group and are no orphans; after a planned kill, survivors
      // are not counted. The kills only send the signal: follow() goes on waiting until each task
      // is reaped.
      if (!killed_ && group_of(task) != program_) ++outcome_.orphans;
      kill(task, SIGKILL);
    }
  }

  void stopped(pid_t pid, int status) {
    const int signal = WSTOPSIG(status);
    // A new task's stop may arrive before its parent's fork event. The entry is then made here,
    // and try_emplace below leaves it untouched.
    Task& task = tasks_[pid];
    // PTRACE_O_TRACESYSGOOD adds 0x80 to system call stops, which tells them from other SIGTRAPs.
    if (signal == (SIGTRAP | 0x80)) {
      syscall_stop(pid);
    } else if (signal == SIGTRAP) {
      if (const int event = status >> 16; event == PTRACE_EVENT_FORK || event == PTRACE_EVENT_VFORK ||
                                          event == PTRACE_EVENT_CLONE) {
        unsigned long child = 0;
        ptrace(PTRACE_GETEVENTMSG, pid, nullptr, &child);
        tasks_.try_emplace(static_cast<pid_t>(child));
      }
      resume(pid, 0);
    } else if (signal == SIGSTOP && !task.started) {
      // ptrace itself caused this SIGSTOP, so it is not passed on; delivering it would leave the
      // new task stopped. A later SIGSTOP takes the last branch.
      task.started = true;
      // A task that begins after the whole tree was killed goes with it.
      if (killed_ && plan_.whole_tree) kill(pid, SIGKILL);
      resume(pid, 0);
    } else {
      resume(pid, signal);
    }
  }

  void syscall_stop(pid_t pid) {
    __ptrace_syscall_info info{};
    if (ptrace(PTRACE_GET_SYSCALL_INFO, pid, reinterpret_cast<void*>(sizeof info), &info) <= 0) {
      resume(pid, 0);
      return;
    }
    Task& task = tasks_[pid];
    // The kernel gives a skipped call the result ENOSYS, so it is overwritten at the exit.
    // Clearing the flag keeps the task's next call from being altered too.
    if (info.op == PTRACE_SYSCALL_INFO_EXIT && task.refused) {
      task.refused = false;
      set_registers(pid, [](user_regs_struct& regs) { regs.rax = static_cast<unsigned long long>(-EINVAL); });
    } else if (info.op == PTRACE_SYSCALL_INFO_ENTRY) {
      const long number = static_cast<long>(info.entry.nr);
      // With kill_at 3, the third matching call raises the count to 3, is traced and then brings
      // the kill, so count and trace include the call not made. A kill_at of 0 never matches, as
      // the count is at least 1 here.
      if (counts(number) && !killed_) {
        ++outcome_.counted;
        if (trace_) write_trace(pid, info);
        if (outcome_.counted == plan_.kill_at) kill_now(pid);
      }
      // args[4] holds renameat2's flags; without RENAME_NOREPLACE the call goes through. A refused
      // call has still been counted above.
      if (plan_.without_rename_flag && !killed_ && number == SYS_renameat2 && (info.entry.args[4] & RENAME_NOREPLACE)) {
        skip_call(pid);
        task.refused = true;
      }
    }
    resume(pid, 0);
  }

  template <typename Change>
  static void set_registers(pid_t pid, Change change) {
    user_regs_struct regs{};
    // All registers are read and written back, so those not changed keep their values.
    if (ptrace(PTRACE_GETREGS, pid, nullptr, &regs) != 0) return;
    change(regs);
    ptrace(PTRACE_SETREGS, pid, nullptr, &regs);
  }

  // The call at whose entry `pid` stops is not made.
  static void skip_call(pid_t pid) {
    // At entry orig_rax holds the call number; -1 is no system call, so the kernel runs none.
    set_registers(pid, [](user_regs_struct& regs) { regs.orig_rax = static_cast<unsigned long long>(-1); });
  }

  bool counts(long number) const { return plan_.calls.empty() || plan_.calls.count(number) > 0; }

  void write_trace(pid_t pid, const __ptrace_syscall_info& info) {
    const long number = static_cast<long>(info.entry.nr);
    std::string comm;
    // Reading one word cuts a name at its first space, which keeps the line's fields apart.
    std::ifstream(std::string("/proc/") + std::to_string(pid) + "/comm") >> comm;
    trace_ << outcome_.counted << ' ' << pid << ' ' << comm << ' ' << KillTracer::call_name(number);
    if (const int argument = path_argument(number); argument >= 0) {
      trace_ << ' ' << text_of(pid, info.entry.args[argument]);
    }
    trace_ << '\n';
  }

  // The call is not made, and the caller (or every task) dies.
  void kill_now(pid_t pid) {
    skip_call(pid);
    killed_ = true;
    outcome_.killed = true;
    if (!plan_.whole_tree) {
      // SIGKILL ends the caller's whole process, its other threads included. The other processes
      // run on, uncounted and with their renames no longer refused.
      kill(pid, SIGKILL);
      return;
    }
    for (const auto& [task, state] : tasks_) kill(task, SIGKILL);
  }

  // The process a thread belongs to, from the Tgid line in /proc; the task itself when that cannot
  // be read.
  static pid_t group_of(pid_t task) {
    std::ifstream status(std::string("/proc/") + std::to_string(task) + "/status");
    for (std::string key; status >> key;) {
      if (key == "Tgid:") {
        pid_t group = 0;
        status >> group;
        return group;
      }
    }
    return task;
  }

  const KillTracer::Plan& plan_;
  const pid_t program_;
  std::map<pid_t, Task> tasks_;
  std::ofstream trace_;
  bool killed_ = false;
  KillTracer::Outcome outcome_;
};

}  // namespace

KillTracer::Outcome KillTracer::run(const Plan& plan, const std::vector<std::string>& argv) {
  std::vector<char*> args;
  // The pointers lead into `argv`'s own strings, which stay alive until execv.
  for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
  args.push_back(nullptr);
  const pid_t child = fork();
  if (child < 0) return {};
  if (child == 0) {
    close_range(3, ~0U, 0);  // the program gets the standard streams alone
    ptrace(PTRACE_TRACEME, 0, nullptr, nullptr);
    // Waits for the parent to set the options, so that nothing the program starts escapes the
    // trace.
    raise(SIGSTOP);
    execv(args[0], args.data());
    _exit(127);
  }
  int status = 0;
  // Takes the child's own SIGSTOP; on failure the default Outcome carries status -1.
  if (waitpid(child, &status, __WALL) != child || !WIFSTOPPED(status)) return {};
  // New tasks are attached automatically and inherit these options. EXITKILL kills them all should
  // the tracer die.
  ptrace(PTRACE_SETOPTIONS, child, nullptr,
         reinterpret_cast<void*>(PTRACE_O_TRACESYSGOOD | PTRACE_O_TRACEFORK | PTRACE_O_TRACEVFORK |
                                 PTRACE_O_TRACECLONE | PTRACE_O_TRACEEXEC | PTRACE_O_EXITKILL));
  return Tracing(plan, child).follow();
}

// Calls are matched by number alone, so an openat just for reading counts too.
std::set<long> KillTracer::file_changes() {
  return {SYS_write,    SYS_pwrite64,  SYS_writev,    SYS_creat,      SYS_open,      SYS_openat,
          SYS_rename,   SYS_renameat,  SYS_renameat2, SYS_link,       SYS_linkat,    SYS_unlink,
          SYS_unlinkat, SYS_mkdir,     SYS_mkdirat,   SYS_rmdir,      SYS_truncate,  SYS_ftruncate,
          SYS_fsync,    SYS_fdatasync, SYS_fallocate, SYS_symlink,    SYS_symlinkat, SYS_fchmod,
          SYS_chmod,    SYS_fchmodat,  SYS_utimensat, SYS_copy_file_range, SYS_sendfile, SYS_fchown,
          SYS_fchownat};
}

// The map is keyed by number, hence the search through its values. No names give an empty set,
// which a Plan takes as every call.
std::set<long> KillTracer::calls_named(const std::vector<std::string>& names) {
  std::set<long> numbers;
  for (const std::string& name : names) {
    bool found = false;
    for (const auto& [number, known] : names_by_number()) {
      if (known == name) {
        numbers.insert(number);
        found = true;
      }
    }
    if (!found) throw std::invalid_argument("no system call " + name);
  }
  return numbers;
}

std::string KillTracer::call_name(long number) {
  const auto found = names_by_number().find(number);
  return found != names_by_number().end() ? found->second : "syscall_" + std::to_string(number);
}

}  // namespace dromlex::testing
