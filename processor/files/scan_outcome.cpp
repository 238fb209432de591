#include "processor/files/scan_outcome.h"

#include <string>

#include "processor/run/activity_log.h"
#include "processor/run/screen_layout.h"
#include "processor/run/text_range.h"

namespace dromlex {

namespace {

constexpr const char* kLeftBar = "\xDB\xB2\xB1\xB0";
constexpr const char* kRightBar = "\xB0\xB1\xB2\xDB";

}  // namespace

bool is_scanned_archive_name(std::string_view file_name) {
  std::string ending = last_characters(file_name, 3);
  return ending == "ZIP" || ending == "ARJ" || ending == "SDN" || ending == "LZH";
}

void show_scan_outcome(Run& run) {
  const Settings& settings = run.settings;
  if (settings.virus_scanner == "NONE") {
    show_pieces(run, 13, 9, {{14, kLeftBar}});
    show_pieces(run, 13, 14,
                {{3, "Processed files are -not- being scanned for viruses! "}, {14, kRightBar}});
    log_entry(run, LogLevel::always, "  !! Processed files are -not- being scanned for viruses!");
    return;
  }
  if (!is_scanned_archive_name(run.tic.file_name)) return;
  std::string scanner = settings.virus_scanner == "TBAV" ? "TBScan.Exe " : "F-Prot.Exe ";
  log_entry(run, LogLevel::one,
            "        " + scanner + "reported no viruses found and no errors occurred.");
}

}  // namespace dromlex
