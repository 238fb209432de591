#pragma once
// dromlex run in this process on a test board, as the program runs it, but
// with its file seam (and the interpreter's, and rafile's) behind a
// FaultyFileSystem that the test arms first: "Disk full" or "Access denied"
// where no real disk would give them on demand. The screen stays in memory.

#include <exception>
#include <string>
#include <string_view>

#include "common/clock.h"
#include "common/faulty_file_system.h"
#include "common/screen.h"
#include "dos/fs/dos_file_system.h"
#include "dos/programs/scan_engine.h"
#include "dos/shell/command_interpreter.h"
#include "dos/terminal/terminal_console.h"
#include "filebase/rafile_command.h"
#include "processor/run/completion.h"
#include "processor/core/run.h"
#include "processor/run/run_sequence.h"
#include "processor/run/startup_screens.h"
#include "tests/kit/test_board.h"

namespace dromlex::testing {

class InProcessDromlex {
 public:
  // dromlex as started in `dos_cwd` of `board`, its built-in scanners on
  // the ClamAV that `scan` describes.
  InProcessDromlex(const TestBoard& board, std::string_view dos_cwd,
                   ScanEngineOptions scan = ScanEngineOptions::of_this_system())
      : fs_(board.dos_drives()), scan_engine_(std::move(scan)) {
    fs_.set_current_from_host(board.host(dos_cwd));
    shell_.register_in_process("RAFILE", program_dir_ + "/rafile",
                               [this](InProcessCall& call) { return run_rafile(call, open_base_); });
    shell_.use_scan_engine(scan_engine_);
  }

  FaultyFileSystem& faults() { return faulty_; }
  const Screen& screen() const { return screen_; }
  const ScanEngine& scan_engine() const { return scan_engine_; }

  // The run with `tail` as its command tail; its exit status. A failure
  // that no step handles ends it early, shown on the screen, as in main.
  int run(const std::string& tail) {
    Run run(faulty_, shell_, screen_, clock_);
    run.scan_engine = &scan_engine_;
    try {
      return run_dromlex(run, tail);
    } catch (const std::exception& failure) {
      show_failure_description(screen_, failure.what());
      return kExitEndedEarly;
    }
  }

 private:
  std::string program_dir_ = DROMLEX_BIN_DIR;
  DosFileSystem fs_;
  FaultyFileSystem faulty_{fs_};
  Screen screen_;
  TerminalConsole console_{screen_, nullptr, false};
  OpenFileBase open_base_;
  ScanEngine scan_engine_;
  CommandInterpreter shell_{fs_, faulty_, console_, program_dir_};
  SystemClock clock_;
};

}  // namespace dromlex::testing
