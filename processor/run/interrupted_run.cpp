#include "processor/run/interrupted_run.h"

#include <optional>
#include <string>
#include <vector>

#include "common/dos_error.h"
#include "processor/core/dic_record.h"
#include "processor/core/finished_tic.h"
#include "processor/files/file_presence.h"
#include "processor/run/tic_choice.h"

namespace dromlex {

namespace {

// The file the finished TIC `fic` announced, as it names it; nullopt when
// it cannot be read.
std::optional<std::string> announced_file(Run& run, const std::string& fic) {
  try {
    return read_tic_text(fic, TextReader::open(run.fs, fic, kTicReadLimit)).record.file_name;
  } catch (const DosError&) {
    return std::nullopt;
  }
}

void settle(Run& run, const std::string& fic) {
  // Ours was read as a TIC before it got its name: anything else is left alone.
  const std::optional<std::string> file = announced_file(run, fic);
  if (!file) return;
  if (!is_acceptable_file_name(*file) || !run.fs.is_file(*file)) {
    run.fs.delete_file(fic);
    return;
  }
  run.fs.rename(fic, fic.substr(0, fic.find('.')) + ".TIC");  // handled again from the start
}

void settle_finished_tics(Run& run) {
  std::vector<ListedEntry> finished;
  try {
    finished = run.fs.list(std::string("*.") + kFinishedTicExtension);
  } catch (const DosError&) {
    return;
  }
  for (const ListedEntry& fic : finished) {
    if (fic.is_directory) continue;
    try {
      settle(run, fic.name);
    } catch (const DosError&) {
      // A .TIC of that name came meanwhile, or the disk refused: a later run.
    }
  }
}

}  // namespace

void finish_interrupted_run(Run& run) {
  try {
    restore_recorded_tics(run);
  } catch (const DosError&) {
    // The completion tries again.
  }
  settle_finished_tics(run);
}

}  // namespace dromlex
