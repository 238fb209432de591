#include "processor/file_pipeline.h"

#include "processor/area_lookup.h"
#include "processor/file_base_import.h"
#include "processor/file_size.h"
#include "processor/placement.h"
#include "processor/file_presence.h"
#include "processor/replaced_removal.h"
#include "processor/scan_outcome.h"
#include "processor/screen_layout.h"
#include "processor/tic_details.h"

namespace dromlex {

namespace {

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
  if (!area.ra_area_number.empty() && import_into_file_base(run, area)) {
    remove_replaced_file(run, area);
  }
  finish_placed_tic(run);
  return Next::tic;
}

}  // namespace

Next run_file_pipeline(Run& run) {
  if (!file_is_present(run) || !determine_file_size(run)) return handle_missing_file(run);
  count_and_log_details(run);
  show_mode_line(run);
  show_scan_outcome(run);
  return place_and_register(run);
}

}  // namespace dromlex
