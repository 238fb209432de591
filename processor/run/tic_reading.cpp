/*
 * Decides what becomes of one TIC by comparing its directory status before and after the read.
 * take_tic drives the helpers; those that log why a TIC isn't processed return false, which it
 * passes on to its caller.
 */
#include "processor/run/tic_reading.h"

#include <optional>

#include "common/dos_error.h"
#include "processor/core/activity_log.h"
#include "processor/core/tic_renaming.h"
#include "processor/run/tic_choice.h"

namespace dromlex {

namespace {

// Needs the status from before the read: a writer that has already closed the file shows only
// through the changed content.
bool still_being_written(Run& run, const std::string& tic_name, const EntryStatus& before) {
  return run.fs.may_be_written(tic_name) || !same_content(before, run.fs.status(tic_name));
}

bool keep_for_next_run(Run& run, const std::string& tic_name) {
  log_entry(run, LogLevel::always, "  ?? " + tic_name + " is still being written; it stays for the next run.");
  return false;
}

bool leave_directory_alone(Run& run, const std::string& tic_name) {
  log_entry(run, LogLevel::always, "  ?? " + tic_name + " is a directory, not a TIC; it is left alone.");
  return false;
}

// The disk, not the TIC, failed (EIO): it may read whole next time.
bool keep_after_disk_failure(Run& run, const std::string& tic_name, const DosError& failure) {
  log_entry(run, LogLevel::always,
            "  ?? " + tic_name + " could not be read (" + failure.what() + "); it stays for the next run.");
  return false;
}

bool set_aside(Run& run, const std::string& tic_name, const DosError& failure) {
  // Clears what the previous TIC left in the record; rename_tic gets no name, only the run.
  run.tic = TicRecord{};
  run.tic.tic_name = tic_name;
  const EntryStatus status = run.fs.status(tic_name);
  std::string why = failure.what();
  // A TIC longer than the limit was read only in part, so the reason says how far.
  if (status.size > kTicReadLimit) why += " within its first " + std::to_string(kTicReadLimit) + " bytes";
  const std::string bad = renamed_tic_name(tic_name, "BAD");
  const std::string entry = "  ?? " + tic_name + " could not be read (" + why + ")!";
  // Counted before the rename, so a refused rename still counts as a bad TIC.
  run.counters.bad_tics += 1;
  if (rename_tic(run, "*.bad")) {
    log_entry(run, LogLevel::always, entry, {"               Renamed " + tic_name + " to " + bad + "."});
  } else {
    log_entry(run, LogLevel::always, entry + " " + refused_rename_text(tic_name, bad));
  }
  return false;
}

}  // namespace

bool take_tic(Run& run, const std::string& tic_name) {
  const EntryStatus before = run.fs.status(tic_name);
  if (before.kind == EntryKind::missing) return false;
  if (before.kind == EntryKind::directory) return leave_directory_alone(run, tic_name);
  // Whether a writer has it is asked once it is read: one still writing
  // has it open then, or has changed it.
  std::optional<ParsedTic> parsed;
  try {
    parsed = read_tic_text(tic_name, TextReader::open(run.fs, tic_name, kTicReadLimit));
  } catch (const DosError& failure) {
    // The order matters: a vanished TIC would also differ from its earlier status, and a
    // half-written one may fail in any way, so both are ruled out before the TIC is blamed.
    if (run.fs.status(tic_name).kind == EntryKind::missing) return false;
    if (still_being_written(run, tic_name, before)) return keep_for_next_run(run, tic_name);
    if (is_disk_failure(failure.what())) return keep_after_disk_failure(run, tic_name, failure);
    return set_aside(run, tic_name, failure);
  }
  // A read that succeeded may still have caught an incomplete text.
  if (still_being_written(run, tic_name, before)) return keep_for_next_run(run, tic_name);
  // parsed holds a value here, since every path through the catch returns.
  run.tic = std::move(parsed->record);
  log_entry(run, LogLevel::two, "  ** Processing " + tic_name + std::string(dialect_label(parsed->dialect)));
  return true;
}

}  // namespace dromlex
