/*
 * Tells the user and the log how the scanning step stands. With no scanner set it shows and logs a
 * notice; otherwise it logs a clean report, and only for files that were scanned. It judges no
 * scan result itself, so callers must have dealt with a bad outcome before.
 */
#include "processor/files/scan_outcome.h"

#include <string>

#include "processor/core/activity_log.h"
#include "processor/core/screen_layout.h"

namespace dromlex {

namespace {

constexpr const char* kLeftBar = "\xDB\xB2\xB1\xB0";
constexpr const char* kRightBar = "\xB0\xB1\xB2\xDB";

}  // namespace

void show_scan_outcome(Run& run, bool scanned) {
  const Settings& settings = run.settings;
  if (settings.virus_scanner == "NONE") {
    show_pieces(run, 13, 9, {{14, kLeftBar}});
    show_pieces(run, 13, 14,
                {{3, "Processed files are -not- being scanned for viruses! "}, {14, kRightBar}});
    log_entry(run, LogLevel::always, "  !! Processed files are -not- being scanned for viruses!");
    // Leaves before `scanned` is looked at, so no clean report can follow the notice.
    return;
  }
  if (!scanned) return;
  std::string scanner = settings.virus_scanner == "TBAV" ? "TBScan.Exe " : "F-Prot.Exe ";
  log_entry(run, LogLevel::one,
            "        " + scanner + "reported no viruses found and no errors occurred.");
}

}  // namespace dromlex
