#include "processor/files/file_pipeline.h"

#include <optional>

#include "processor/files/announced_file_check.h"
#include "processor/files/announced_file_watch.h"
#include "processor/files/area_lookup.h"
#include "processor/files/diz_extraction.h"
#include "processor/files/file_base_import.h"
#include "processor/files/file_size.h"
#include "processor/files/long_file_name.h"
#include "processor/files/nodediff.h"
#include "processor/files/placement.h"
#include "processor/files/file_presence.h"
#include "processor/files/replaces_rights.h"
#include "processor/files/scan_outcome.h"
#include "processor/files/scratch_directory.h"
#include "processor/core/screen_layout.h"
#include "processor/files/tic_details.h"
#include "processor/files/virus_scan.h"
#include "processor/files/write_guard.h"

namespace dromlex {

namespace {

// The scan of what the extraction unpacked; whatever its outcome, no
// scratch directory is left behind.
std::optional<Next> scan_unpacked(Run& run, bool unpacked) {
  std::optional<Next> next = scan_archive(run, unpacked);
  remove_scratch_directory_left(run);
  return next;
}

// File_Id.Diz extraction and, when a scanner is set, the scan of what was
// unpacked. nullopt: on to the outcome step, `scanned` telling whether the
// contents were scanned clean.
std::optional<Next> extract_and_scan(Run& run, bool& scanned) {
  switch (extract_file_id_diz(run)) {
    case ExtractionOutcome::not_scanned:
      return std::nullopt;
    case ExtractionOutcome::scan:
      scanned = true;
      return scan_unpacked(run, true);
    case ExtractionOutcome::scan_not_unpacked:
      return scan_unpacked(run, false);
    case ExtractionOutcome::unpacker_failed:
      return Next::end_without_summary;
    case ExtractionOutcome::kept:
      return Next::tic;
  }
  return std::nullopt;
}

// Area lookup, placement, import and replaced-file removal of a file that
// passed its scan (or needed none). In DELETE mode the file and its TIC
// leave the inbound directory only when everything else is done, so a run
// stopped in between leaves the work to be redone rather than a file that
// is placed but never imported.
Next place_and_register(Run& run) {
  run.area = look_up_area(run);
  if (!run.area) return handle_unconfigured_area(run);
  const AreaEntry& area = *run.area;
  if (!place_file(run, area)) return Next::tic;
  const bool imported = !area.ra_area_number.empty();
  if (imported) {
    // Not registered: file and TIC stay for the next run, nothing replaced.
    if (!import_into_file_base(run, area)) return Next::tic;
    // A file that changed while it was imported replaces nothing.
    if (!announced_file_settled(run)) {
      take_back_placed_file(run, area, true);
      return Next::tic;
    }
    remove_replaced_files(run, area);
  }
  finish_placed_tic(run, area, imported);
  return Next::tic;
}

}  // namespace

Next run_file_pipeline(Run& run) {
  if (auto next = set_aside_long_file_name(run)) return *next;
  if (!file_is_present(run)) return handle_missing_file(run);
  if (announced_file_being_written(run)) return keep_file_being_written(run);
  if (!determine_file_size(run)) return handle_missing_file(run);
  if (auto next = check_announced_file(run)) return *next;
  count_and_log_details(run);
  bool scanned = false;
  switch (handle_nodediff(run)) {
    case NodeDiffOutcome::deleted:
      return Next::rebuild;
    case NodeDiffOutcome::failed:
      return Next::end_without_summary;
    case NodeDiffOutcome::kept_in_inbound:
      return Next::tic;
    case NodeDiffOutcome::kept:
      break;
    case NodeDiffOutcome::not_unpacked:
      show_mode_line(run);
      if (auto next = extract_and_scan(run, scanned)) return *next;
      break;
  }
  show_scan_outcome(run, scanned);
  return place_and_register(run);
}

}  // namespace dromlex
