#include "processor/files/placement.h"

#include <optional>
#include <string>

#include "common/dos_error.h"
#include "processor/files/announced_file_watch.h"
#include "processor/files/write_guard.h"
#include "processor/core/quiet_file_ops.h"
#include "processor/core/activity_log.h"
#include "processor/core/capture_file.h"
#include "processor/core/dic_record.h"
#include "processor/core/finished_tic.h"
#include "processor/core/directory_ops.h"
#include "processor/core/screen_layout.h"
#include "processor/core/tic_renaming.h"

namespace dromlex {

namespace {

constexpr const char* kQuietCapture = "quiet.cap";

bool delete_mode(const Run& run) { return run.settings.file_mode == "DELETE"; }

bool same_file(const EntryStatus& a, const EntryStatus& b) { return same_entry(a, b, EntryKind::file); }

// Whether the copy wrote `after`, a file that was `before` when it started.
bool written_since(const EntryStatus& before, const EntryStatus& after) {
  if (after.kind != EntryKind::file) return false;
  if (before.kind != EntryKind::file || !same_file(before, after)) return true;
  return before.changed.tv_sec != after.changed.tv_sec ||
         before.changed.tv_nsec != after.changed.tv_nsec;
}

void enter_inbound_quietly(Run& run) {
  try {
    enter_directory(run, run.settings.inbound_path, run.fs.current_directory());
  } catch (const DosError&) {
  }
}

void report_not_placed(Run& run, const std::string& what) {
  log_entry(run, LogLevel::always,
            "  ?? " + what + "; " + run.tic.file_name + " and " + run.tic.tic_name +
                " stay in the inbound directory.");
}

void copy_description_file(Run& run) {
  const std::string& inbound = run.settings.inbound_path;
  run.shell.run_command("copy " + inbound + "\\File_Id.Diz >" + kQuietCapture);
  // Its own capture: a file placed by a link runs no copy that would take it.
  discard_capture(run, kQuietCapture);
  // A copy that failed leaves the TIC's own description to the import, never
  // an older File_Id.Diz of the area directory.
  if (!is_whole_copy(run.fs, inbound + "\\File_Id.Diz", "File_Id.Diz")) run.diz_found = false;
  delete_quietly(run.fs, inbound + "\\file_id.diz");
}

void show_placing(Run& run, const AreaEntry& area) {
  const char* verb = delete_mode(run) ? "Moving " : "Copying ";
  run.screen.set_colour(11);
  clear_row(run, 17, 79);
  show_pieces(run, 17, 17,
              {{15, verb}, {14, run.tic.file_name}, {15, " to "}, {14, area.area_dir}, {15, "."}});
  log_entry(run, LogLevel::one,
            std::string("  %% ") + verb + run.tic.file_name + " to " + area.area_dir + ".");
}

// DELETE mode: gives the inbound file a second name in the current (area)
// directory instead of copying it, when the two share a file system. No
// byte is copied, and when the inbound name goes after the import no block
// is freed. nullopt when the host cannot link them (or the name is taken by
// something a copy must report): the copy does the work then.
std::optional<bool> link_into_area(Run& run, const std::string& source_name,
                                   const EntryStatus& source, const EntryStatus& before) {
  if (same_file(source, before)) {
    // The area directory is the inbound directory (no placement), or an
    // earlier run linked the file and was stopped before its TIC was done.
    return !same_entry(run.fs.status(run.settings.inbound_path), run.fs.status("."), EntryKind::directory);
  }
  if (!run.fs.link_file(source_name, run.tic.file_name)) return std::nullopt;
  return true;
}

// Places the file in the current (area) directory and tells whether the
// complete file is there now: by a link where DELETE mode allows one, else
// by the copy "copy <inbound>\<file> >quiet.cap". A copy it left incomplete
// is removed.
bool copy_into_area(Run& run) {
  const std::string& name = run.tic.file_name;
  const std::string source_name = run.settings.inbound_path + "\\" + name;
  const EntryStatus source = run.fs.status(source_name);
  const EntryStatus before = run.fs.status(name);
  if (delete_mode(run) && source.kind == EntryKind::file) {
    if (std::optional<bool> linked = link_into_area(run, source_name, source, before)) {
      return *linked;
    }
  }
  bool ran = run.shell.run_command("copy " + run.settings.inbound_path + "\\" + name + " >" +
                                   kQuietCapture);
  discard_capture(run, kQuietCapture);
  const EntryStatus after = run.fs.status(name);
  if (same_file(source, after)) return false;  // the area directory is the inbound directory
  bool written = written_since(before, after);
  if (ran && written && source.kind == EntryKind::file && after.size == source.size) return true;
  if (written) delete_quietly(run.fs, name);
  return false;
}

// The file grew or changed since its size was taken (a mailer still writing
// it): it is not taken now, whole or in part.
void report_changed(Run& run) {
  report_not_placed(run, run.tic.file_name + " changed while it was being processed");
}

void undo_description_copy(Run& run) {
  if (!run.diz_found) return;
  delete_quietly(run.fs, "File_Id.Diz");
  run.diz_found = false;
}

bool not_placed_as_changed(Run& run) {
  report_changed(run);
  enter_inbound_quietly(run);
  return false;
}

}  // namespace

bool place_file(Run& run, const AreaEntry& area) {
  try {
    enter_directory(run, area.area_dir, run.fs.current_directory());
  } catch (const DosError&) {
    report_not_placed(run, "Could not enter " + area.area_dir);
    enter_inbound_quietly(run);
    return false;
  }
  if (!announced_file_unchanged(run)) return not_placed_as_changed(run);
  if (run.diz_found) copy_description_file(run);
  show_placing(run, area);
  if (!copy_into_area(run)) {
    undo_description_copy(run);
    report_not_placed(run, "Could not copy " + run.tic.file_name + " to " + area.area_dir);
    enter_inbound_quietly(run);
    return false;
  }
  if (!announced_file_unchanged(run)) {
    // What was copied may be the first part of the file only.
    delete_quietly(run.fs, run.tic.file_name);
    undo_description_copy(run);
    return not_placed_as_changed(run);
  }
  run.counters.files_placed += 1;
  run.counters.bytes_placed += run.tic.file_size;
  enter_directory(run, run.settings.inbound_path, run.fs.current_directory());
  if (!delete_mode(run)) {
    if (rename_tic_to_dic(run)) {
      run.counters.dic_renames += 1;
    } else {
      log_entry(run, LogLevel::always,
                "  ?? " + refused_rename_text(run.tic.tic_name, renamed_tic_name(run.tic.tic_name, "DIC")));
    }
  }
  return true;
}

void finish_placed_tic(Run& run, const AreaEntry& area, bool imported) {
  enter_directory(run, run.settings.inbound_path, run.fs.current_directory());
  // An imported file was found settled after its import; a writer that
  // opens it since must change it to matter.
  if (imported ? !announced_file_unchanged(run) : !announced_file_settled(run)) {
    take_back_placed_file(run, area, imported);
    enter_directory(run, run.settings.inbound_path, run.fs.current_directory());
    return;
  }
  if (!delete_mode(run)) return;
  run.placed_originals.push_back(
      {area.area_dir + "\\" + run.tic.file_name, run.tic.file_name, run.tic.tic_name, run.announced_file});
  // A few hundred wait at most: one sync serves them all, and the deletes,
  // whose freed blocks may cost the disk a discard each, keep pace with the
  // run instead of all waiting for its end.
  if (run.placed_originals.size() >= kMostWaitingOriginals) remove_placed_originals(run);
}

void remove_placed_originals(Run& run) {
  if (run.placed_originals.empty()) return;
  std::vector<PlacedOriginal> originals = std::move(run.placed_originals);
  run.placed_originals.clear();
  enter_directory(run, run.settings.inbound_path, run.fs.current_directory());
  std::vector<std::string> placed;
  for (const PlacedOriginal& original : originals) placed.push_back(original.placed);
  try {
    // An inbound name may be a file's last one on the disk after a power
    // cut: the placed one must be there before it goes.
    run.fs.sync_files(placed);
  } catch (const DosError& failure) {
    log_entry(run, LogLevel::always,
              std::string("  ?? The files placed in this run could not be written to the disk (") + failure.what() +
                  "); their files and TICs stay in the inbound directory.");
    return;
  }
  for (const PlacedOriginal& original : originals) {
    if (!same_content(original.seen, run.fs.status(original.file_name))) {
      log_entry(run, LogLevel::always,
                "  ?? " + original.file_name + " changed while it was being processed; " + original.file_name +
                    " and " + original.tic_name + " stay in the inbound directory.");
      continue;
    }
    delete_file_and_tic(run.fs, original.file_name, original.tic_name);
  }
}

}  // namespace dromlex
