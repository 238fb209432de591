#include "processor/run/bic_take_back.h"

#include "common/dos_error.h"
#include "processor/core/activity_log.h"
#include "processor/core/late_file_window.h"
#include "processor/core/tic_renaming.h"
#include "processor/files/file_presence.h"
#include "processor/run/tic_choice.h"

namespace dromlex {

namespace {

// True when `a` is not before `b`. File times are coarse (a clock tick):
// a file that arrives within the tick of the rename shows the same time.
bool not_before(const std::timespec& a, const std::timespec& b) {
  return a.tv_sec != b.tv_sec ? a.tv_sec > b.tv_sec : a.tv_nsec >= b.tv_nsec;
}

// "AB.BIC" as its TIC list entry would read: "AB      .TIC".
std::string tic_list_name(const std::string& bic) {
  std::string name = bic.substr(0, bic.find('.'));
  name.resize(8, ' ');
  return name + ".TIC";
}

// The file the .BIC `bic` waits for, when it has arrived since the TIC was
// set aside; else empty.
std::string arrived_file(Run& run, const std::string& bic, const EntryStatus& set_aside) {
  const ParsedTic parsed = read_tic_text(tic_list_name(bic), TextReader::open(run.fs, bic, kTicReadLimit));
  const std::string& file = parsed.record.file_name;
  if (!is_acceptable_file_name(file) || is_processor_file_name(file)) return {};
  const EntryStatus status = run.fs.status(file);
  if (status.kind != EntryKind::file || !not_before(status.changed, set_aside.changed)) return {};
  return file;
}

void take_back(Run& run, const std::string& bic) {
  const EntryStatus set_aside = run.fs.status(bic);
  if (set_aside.kind != EntryKind::file || !within_late_file_window(run, set_aside)) return;
  const std::string file = arrived_file(run, bic, set_aside);
  if (file.empty()) return;
  const std::string tic = bic.substr(0, bic.find('.')) + ".TIC";
  run.shell.run_command("ren " + bic + " *.TIC");
  if (run.fs.status(bic).kind != EntryKind::missing || run.fs.status(tic).kind != EntryKind::file) return;
  const std::string entry = tic_list_name(bic);
  log_entry(run, LogLevel::two,
            "  !! " + file + " has arrived: " + renamed_tic_name(entry, "BIC") + " is taken back as " + entry + ".");
}

}  // namespace

void take_back_arrived_tics(Run& run) {
  std::vector<ListedEntry> bics;
  try {
    bics = run.fs.list("*.BIC");
  } catch (const DosError&) {
    return;
  }
  for (const ListedEntry& bic : bics) {
    if (bic.is_directory) continue;
    try {
      take_back(run, bic.name);
    } catch (const DosError&) {
      // An unreadable or vanished .BIC stays as it is.
    }
  }
}

}  // namespace dromlex
