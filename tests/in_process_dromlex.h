#pragma once
// dromlex run in this process on a test board through the program's own
// wiring, with a FaultyFileSystem put over the disk that the test arms
// first: "Disk full" or "Access denied" where no real disk would give them
// on demand, behind everything the program keeps in memory. The screen
// stays in memory.

#include <cerrno>
#include <memory>
#include <string>
#include <string_view>

#include "common/clock.h"
#include "common/faulty_file_system.h"
#include "common/screen.h"
#include "dos/terminal/terminal_console.h"
#include "processor/run/completion.h"
#include "processor/run/processor_wiring.h"
#include "tests/kit/test_board.h"

namespace dromlex::testing {

// How the host's file system answers, where a test wants it otherwise.
struct HostAnswers {
  // renameat2 refuses RENAME_NOREPLACE with EINVAL, as NFS and CIFS do.
  bool without_rename_flag = false;
};

class InProcessDromlex {
 public:
  // dromlex as started in `dos_cwd` of `board`, with the board's PATH, its
  // built-in scanners on the ClamAV that `scan` describes, its disk
  // answering as `host` says.
  InProcessDromlex(const TestBoard& board, std::string_view dos_cwd,
                   ScanEngineOptions scan = ScanEngineOptions::of_this_system(), HostAnswers host = {})
      : wiring_({board.dos_drives(), board.host(dos_cwd),
                 ShellSettings::of(DROMLEX_BIN_DIR, board.path().c_str(), nullptr, nullptr),
                 std::move(scan)},
                console_, [this, host](DosFileSystem& disk) {
                  if (host.without_rename_flag) disk.use_no_replace_rename(&refuse_rename_flag);
                  auto faulty = std::make_unique<FaultyFileSystem>(disk);
                  faulty_ = faulty.get();
                  return faulty;
                }) {}

  FaultyFileSystem& faults() { return *faulty_; }
  const Screen& screen() const { return screen_; }
  const ScanEngine& scan_engine() { return wiring_.scan_engine(); }

  // The run with `tail` as its command tail; its exit status.
  int run(const std::string& tail) { return wiring_.run(tail, screen_, clock_).status; }

  // How many renames the disk made without the flag (HostAnswers).
  static int renames_without_flag() { return renames_without_flag_; }

 private:
  static int refuse_rename_flag(const char*, const char*) {
    ++renames_without_flag_;
    return EINVAL;
  }
  static inline int renames_without_flag_ = 0;

  Screen screen_;
  TerminalConsole console_{screen_, nullptr, false};
  FaultyFileSystem* faulty_ = nullptr;
  ProcessorWiring wiring_;
  SystemClock clock_;
};

}  // namespace dromlex::testing
