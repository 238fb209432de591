// dromcfg: the configuration utility of dromlex. Run it in the board's
// directory (the one that holds DROMLEX.CFG) on a terminal of at least
// 80x24 (its screens leave row 25 free); it takes no arguments.
//
// Exit status: 0 after F4, 1 when the keyboard input ended or a file
// operation failed outside every handling, 2 when it cannot start (no
// terminal, too small a terminal, the directory on no DOS drive, an
// unknown argument). SIGINT, SIGQUIT, SIGHUP and SIGTERM end it as F4 in
// the settings form would (its work files gone, the terminal restored),
// and then as the signal does.

#include <unistd.h>

#include <climits>
#include <csignal>
#include <cstdlib>
#include <exception>
#include <iostream>
#include <string>
#include <optional>

#include "common/dos_error.h"
#include "common/path_naming_file_system.h"
#include "common/program_info.h"
#include "common/screen.h"
#include "config_tool/dromcfg.h"
#include "dos/fs/directory_index.h"
#include "dos/fs/directory_lock.h"
#include "dos/fs/dos_file_system.h"
#include "dos/programs/program_directory.h"
#include "dos/shell/command_interpreter.h"
#include "dos/terminal/terminal.h"
#include "dos/terminal/terminal_console.h"

namespace {

constexpr int kExitFailure = 1;
constexpr int kExitCannotStart = 2;  // a usage error among the reasons

// The screens leave row 25 free: an 80x24 terminal shows them whole.
constexpr int kRowsNeeded = 24;

constexpr const char* kUsage =
    "Usage: dromcfg\n"
    "       dromcfg -h | --help | --version\n"
    "\n"
    "The configuration utility of dromlex: a full-screen editor of DROMLEX.CFG\n"
    "in the current directory (settings and file areas) with a DOS shell.\n"
    "Run it in the board's directory on a terminal of at least 80x24.\n"
    "Keys: F1-F4 in the main menu; in the settings form Cursor Up/Down,\n"
    "Enter to edit a line, F1 help, F2 save, F3 help on help, F4 quit\n"
    "without saving.\n"
    "\n"
    "Environment: DOS_DRIVES maps drive letters to host directories\n"
    "(C=/srv/bbs;D=/srv/files); COMSPEC names the program that the DOS shell\n"
    "starts (unset: the built-in DOS command interpreter).\n"
    "Exit status: 0 after F4, 1 when the keyboard input ended or a file could\n"
    "not be written, 2 when it cannot start (a usage error, no terminal, too\n"
    "small a terminal, a directory on no drive). The manual: man dromcfg;\n"
    "DROMLEX.DOC.\n";

int cannot_start(const std::string& why) {
  std::cerr << "dromcfg: " << why << "\n";
  return kExitCannotStart;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace dromlex;
  switch (info_request(argc, argv)) {
    case InfoRequest::help:
      return write_standard_output("dromcfg", kUsage);
    case InfoRequest::version:
      return write_standard_output("dromcfg", version_text("dromcfg"));
    case InfoRequest::none:
      break;
  }
  if (argc > 1) return cannot_start(std::string("unknown argument ") + argv[1] + "\n" + kUsage);
  if (std::string problem = interactive_terminal_problem(); !problem.empty()) {
    return cannot_start(problem + "; dromcfg needs a terminal");
  }
  if (std::string problem = terminal_size_problem(kRowsNeeded); !problem.empty()) {
    return cannot_start(problem + "; dromcfg needs at least 80x24");
  }
  DirectoryIndex index;
  const char* drives = std::getenv("DOS_DRIVES");
  std::optional<DosFileSystem> fs;
  try {
    fs.emplace(drives ? drives : "", &index);
    fs->start_in(host_working_directory());
  } catch (const DosError& failure) {
    return cannot_start(failure.what());
  }
  std::optional<DirectoryLock> lock;
  try {
    lock.emplace(fs->host_current_directory());
  } catch (const DosError& failure) {
    return cannot_start(failure.what());
  }
  const char* comspec = std::getenv("COMSPEC");
  Screen screen;
  std::string failure;
  int status = kExitFailure;
  int ending_signal = 0;
  try {
    // The terminal's modes come back when this block is left, before any
    // message is written.
    Terminal terminal(screen, STDIN_FILENO, STDOUT_FILENO,
                      TerminalUse{kRowsNeeded, EndingSignals::end_through_the_program});
    TerminalConsole console(screen, &terminal, true);
    // A failure that ends dromcfg names the path it is about.
    PathNamingFileSystem files(*fs);
    CommandInterpreter shell(files, console,
                             ShellSettings::of(program_directory(), std::getenv("PATH"),
                                               std::getenv("DOS_VERSION"), std::getenv("TMPDIR")));
    Tool tool(files, shell, screen, terminal);
    tool.start_dir = fs->current_directory();
    tool.comspec = comspec ? comspec : "";
    tool.board_lock = &*lock;
    status = run_dromcfg(tool);
  } catch (const EndedBySignal& signalled) {
    // The screens have left their files as F4 would; the signal ends the
    // program as it would have at once.
    ending_signal = signalled.signal_number();
  } catch (const std::exception& error) {
    // A failed file operation outside every handling (its DOS
    // description), the end of the keyboard input, or a terminal that
    // could not be taken.
    failure = shown_failure(error);
  }
  if (ending_signal != 0) {
    std::signal(ending_signal, SIG_DFL);
    std::raise(ending_signal);
  }
  if (!failure.empty()) std::cerr << "\r\ndromcfg: " << failure << "\n";
  return status;
}
