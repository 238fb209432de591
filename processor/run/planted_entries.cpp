#include "processor/run/planted_entries.h"

#include <optional>
#include <string>
#include <vector>

#include "common/dos_error.h"
#include "common/text_case.h"
#include "processor/core/activity_log.h"
#include "processor/core/dic_record.h"

namespace dromlex {

namespace {

// The names of the run's own files in the inbound directory that are
// written there on disk.
std::vector<std::string> own_file_names() {
  return {to_upper_ascii(kTicListName), to_upper_ascii(kDicRecordName), "DIR.CAP"};
}

void remove_planted_links(Run& run) {
  for (const std::string& name : own_file_names()) {
    try {
      const std::optional<SpecialKind> removed = run.fs.remove_special(name);
      if (!removed) continue;
      log_entry(run, LogLevel::always,
                "  ?? " + name + " in " + run.settings.inbound_path + " was " + special_kind_text(*removed) +
                    "; it was removed.");
    } catch (const DosError&) {
      // Left as it is: the write through it fails as it would have.
    }
  }
}

void report_special_tics(Run& run) {
  std::vector<SpecialEntry> tics;
  try {
    tics = run.fs.list_special("*.TIC");
  } catch (const DosError&) {
    return;
  }
  for (const SpecialEntry& tic : tics) {
    log_entry(run, LogLevel::always,
              "  ?? " + tic.name + " is " + special_kind_text(tic.kind) + ", not a TIC; it is left alone.");
  }
}

}  // namespace

void deal_with_planted_entries(Run& run) {
  remove_planted_links(run);
  report_special_tics(run);
}

}  // namespace dromlex
