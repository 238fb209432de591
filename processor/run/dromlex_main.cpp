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
#include "dos/fs/directory_lock.h"
#include "dos/fs/dos_file_system.h"
#include "dos/fs/host_entry.h"
#include "dos/fs/board_owner.h"
#include "dos/programs/program_directory.h"
#include "dos/programs/scan_engine.h"
#include "dos/terminal/terminal.h"
#include "dos/terminal/terminal_console.h"
#include "processor/run/command_tail.h"
#include "processor/run/completion.h"
#include "processor/run/configuration_utility.h"
#include "processor/run/processor_wiring.h"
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
    "       dromlex -h | --help | --version\n"
    "\n"
    "Drives: DOS_DRIVES='C=/srv/bbs;D=/srv/files' (unset: drive C is /).\n"
    "Exit status: 0 the run completed, 1 it was halted or ended early,\n"
    "             2 a usage or configuration error.\n"
    "The manual: DROMLEX.DOC (share/doc/dromlex of the installation); man dromlex.\n";

// When the working directory lies on no drive, the log still gets its start
// lines where the tail names it with drive and root.
void log_start_outside_the_drives_when_so(const std::string& tail, const char* drives) {
  try {
    DosFileSystem fs(drives ? drives : "");
    if (fs.set_current_from_host(host_working_directory())) return;  // not outside the drives
    log_start_outside_the_drives(fs, tail, SystemClock());
  } catch (const DosError&) {
    // Drives that cannot be read: standard error has the reason.
  }
}

int run_processor(const std::string& tail, const ProcessorEnvironment& environment) {
  Screen screen;
  // Drawn only on a terminal; from a mailer or cron the screen stays in memory.
  const bool on_terminal = output_is_terminal();
  std::optional<Terminal> terminal;
  if (on_terminal) terminal.emplace(screen);
  TerminalConsole console(screen, terminal ? &*terminal : nullptr, false);
  ProcessorWiring wiring(environment, console);
  ProcessorOutcome outcome = wiring.run(tail, screen, SystemClock());
  if (!on_terminal && outcome.status != kExitCompleted) write_screen_transcript(screen, std::cerr);
  if (!outcome.settings_problem.empty()) {
    terminal.reset();
    std::cerr << outcome.settings_problem << "\n";
  }
  return outcome.status;
}

}  // namespace
}  // namespace dromlex

int main(int argc, char** argv) {
  using namespace dromlex;
  switch (info_request(argc, argv)) {
    case InfoRequest::help:
      return write_standard_output("dromlex", kHelp);
    case InfoRequest::version:
      return write_standard_output("dromlex", version_text("dromlex"));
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
  const char* drives = std::getenv("DOS_DRIVES");
  try {
    // One run per board at a time, held until the program ends. A call
    // without a log path, or with an option, only shows the usage screen
    // and needs no turn.
    std::optional<DirectoryLock> board;
    const std::chrono::milliseconds patience = run_lock_patience(std::getenv("DROMLEX_LOCK_WAIT"));
    const bool runs = !log_path_from_tail(tail).empty() && !tail_has_option(tail);
    if (runs) {
      board.emplace(".");
      const std::string board_dir = canonical_host_path(".");
      if (!hold_run_lock(*board, patience, board_dir, std::cerr)) return kExitEndedEarly;
    }
    ProcessorEnvironment environment{
        drives ? drives : "", host_working_directory(),
        ShellSettings::of(program_dir, std::getenv("PATH"), std::getenv("DOS_VERSION"),
                          std::getenv("TMPDIR")),
        ScanEngineOptions::of_this_system()};
    if (runs) environment.inbound_lock_patience = patience;
    return run_processor(tail, environment);
  } catch (const DosError& failure) {
    // The drives or the start directory are unusable (DOS_DRIVES).
    std::cerr << "dromlex: " << shown_failure(failure) << "\n";
    log_start_outside_the_drives_when_so(tail, drives);
    return kExitUsageOrConfiguration;
  }
}
