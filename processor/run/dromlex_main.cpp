// dromlex: the TIC processor. One argument, the activity log's full path;
// "dromlex setup" starts the configuration utility instead.
//
// Exit status: 0 after a completed run, 1 after a run that was halted or
// ended early (or that gave up waiting for another run on its board), 2 for
// a usage or configuration error.

#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <exception>
#include <iostream>
#include <optional>
#include <string>

#include "common/clock.h"
#include "common/dos_error.h"
#include "common/program_info.h"
#include "common/screen.h"
#include "dos/shell/command_interpreter.h"
#include "dos/fs/directory_index.h"
#include "dos/fs/directory_lock.h"
#include "dos/fs/dos_file_system.h"
#include "dos/fs/host_entry.h"
#include "dos/programs/board_owner.h"
#include "dos/programs/program_directory.h"
#include "dos/terminal/terminal.h"
#include "dos/terminal/terminal_console.h"
#include "filebase/rafile_command.h"
#include "processor/run/command_tail.h"
#include "processor/run/completion.h"
#include "processor/run/configuration_utility.h"
#include "processor/core/run.h"
#include "processor/run/run_lock.h"
#include "processor/run/run_sequence.h"
#include "processor/run/screen_transcript.h"
#include "processor/run/startup_screens.h"

namespace dromlex {
namespace {

constexpr const char* kHelp =
    "Usage: dromlex LOGPATH   process the TICs of the inbound directory named in\n"
    "                         DROMLEX.CFG (read from the current directory) and\n"
    "                         append the run to the activity log LOGPATH, a DOS\n"
    "                         path such as 'C:\\LOGS\\DROMLEX.LOG'\n"
    "       dromlex setup     start dromcfg to create or edit DROMLEX.CFG\n"
    "       dromlex --help | --version\n"
    "\n"
    "Drives: DOS_DRIVES='C=/srv/bbs;D=/srv/files' (unset: drive C is /).\n"
    "Exit status: 0 the run completed, 1 it was halted or ended early,\n"
    "             2 a usage or configuration error.\n"
    "The manual: DROMLEX.DOC (share/doc/dromlex of the installation); man dromlex.\n";

// When the working directory lies on no drive, the log still gets its start
// lines where the tail names it with drive and root.
void log_start_outside_the_drives_when_so(const std::string& tail) {
  try {
    const char* drives = std::getenv("DOS_DRIVES");
    DosFileSystem fs(drives ? drives : "");
    char cwd[PATH_MAX];
    if (!getcwd(cwd, sizeof cwd) || fs.set_current_from_host(cwd)) return;  // not outside the drives
    log_start_outside_the_drives(fs, tail, SystemClock());
  } catch (const DosError&) {
    // Drives that cannot be read: standard error has the reason.
  }
}

int run_processor(const std::string& tail, const std::string& program_dir) {
  DirectoryIndex index;
  DosFileSystem fs = DosFileSystem::from_environment(&index);
  // The run's files of one step: capture files, the number scratch file and
  // the import list live in memory while they exist.
  fs.hold_in_memory({"SIZE.DAT", "WRK.BBS"}, {"CAP"});
  Screen screen;
  // Drawn only on a terminal; from a mailer or cron the screen stays in memory.
  const bool on_terminal = output_is_terminal();
  std::optional<Terminal> terminal;
  if (on_terminal) terminal.emplace(screen);
  TerminalConsole console(screen, terminal ? &*terminal : nullptr, false);
  OpenFileBase open_base;
  CommandInterpreter shell(fs, console, program_dir);
  shell.register_in_process("RAFILE", program_dir + "/rafile",
                            [&open_base](InProcessCall& call) { return run_rafile(call, open_base); });
  SystemClock clock;
  Run run(fs, shell, screen, clock);
  int status = kExitEndedEarly;
  try {
    status = run_dromlex(run, tail);
  } catch (const std::exception& failure) {
    // A failure outside every handling (DosError), or the host refusing
    // memory or a process: shown, and the run counts as ended early.
    show_failure_description(screen, failure.what());
  }
  if (!on_terminal && status != kExitCompleted) write_screen_transcript(screen, std::cerr);
  if (!run.settings_problem.empty()) {
    terminal.reset();
    std::cerr << run.settings_problem << "\n";
  }
  return status;
}

}  // namespace
}  // namespace dromlex

int main(int argc, char** argv) {
  using namespace dromlex;
  switch (info_request(argc, argv)) {
    case InfoRequest::help:
      std::cout << kHelp;
      return 0;
    case InfoRequest::version:
      std::cout << version_text("dromlex");
      return 0;
    case InfoRequest::none:
      break;
  }
  const std::string tail = command_tail(argc, argv);
  const std::string program_dir = program_directory();
  if (is_setup_tail(tail)) return start_configuration_utility(program_dir, std::cerr);
  // Root on a board of another user runs as that user, or not at all.
  if (std::optional<std::string> refused = take_board_owners_identity(canonical_host_path("."), "dromlex")) {
    std::cerr << *refused << "\n";
    return kExitUsageOrConfiguration;
  }
  try {
    // One run per board at a time, held until the program ends. A call
    // without a log path, or with an option, only shows the usage screen
    // and needs no turn.
    std::optional<DirectoryLock> board;
    if (!log_path_from_tail(tail).empty() && !tail_has_option(tail)) {
      board.emplace(".");
      const std::string board_dir = canonical_host_path(".");
      if (!hold_run_lock(*board, run_lock_patience(std::getenv("DROMLEX_LOCK_WAIT")), board_dir,
                         std::cerr)) {
        return kExitEndedEarly;
      }
    }
    return run_processor(tail, program_dir);
  } catch (const DosError& failure) {
    // The drives or the start directory are unusable (DOS_DRIVES).
    std::cerr << "dromlex: " << failure.what() << "\n";
    log_start_outside_the_drives_when_so(tail);
    return kExitUsageOrConfiguration;
  }
}
