#pragma once
// dromlex run in this process on a test board through the program's own
// wiring, with a FaultyFileSystem put over the disk that the test arms
// first: "Disk full" or "Access denied" where no real disk would give them
// on demand, behind everything the program keeps in memory. The screen
// stays in memory.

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

class InProcessDromlex {
 public:
  // dromlex as started in `dos_cwd` of `board`, with the board's PATH, its
  // built-in scanners on the ClamAV that `scan` describes.
  InProcessDromlex(const TestBoard& board, std::string_view dos_cwd,
                   ScanEngineOptions scan = ScanEngineOptions::of_this_system())
      : wiring_({board.dos_drives(), board.host(dos_cwd),
                 ShellSettings::of(DROMLEX_BIN_DIR, board.path().c_str(), nullptr, nullptr),
                 std::move(scan)},
                console_, [this](FileSystem& disk) {
                  auto faulty = std::make_unique<FaultyFileSystem>(disk);
                  faulty_ = faulty.get();
                  return faulty;
                }) {}

  FaultyFileSystem& faults() { return *faulty_; }
  const Screen& screen() const { return screen_; }
  const ScanEngine& scan_engine() { return wiring_.scan_engine(); }

  // The run with `tail` as its command tail; its exit status.
  int run(const std::string& tail) { return wiring_.run(tail, screen_, clock_).status; }

 private:
  Screen screen_;
  TerminalConsole console_{screen_, nullptr, false};
  FaultyFileSystem* faulty_ = nullptr;
  ProcessorWiring wiring_;
  SystemClock clock_;
};

}  // namespace dromlex::testing
