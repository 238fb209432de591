#pragma once
// The area lookup: DROMLEX.CFG is looked at for every TIC and read again
// whenever it changed, so a change made to the area list during a run takes
// effect from the next TIC; and the
// handling of a TIC whose area is not configured (the TIC becomes .BAD).

#include <optional>

#include "common/settings.h"
#include "processor/core/run.h"

namespace dromlex {

// Enters start_dir, takes the area list of DROMLEX.CFG (the one kept in
// run.area_list while the file is the same file of the same size and last
// change, else read afresh and kept) and returns the first
// entry whose area_tag equals run.tic.area exactly (case counts), with one
// trailing "\" removed from its area_dir; nullopt when none does. start_dir
// stays current. Throws DosError when DROMLEX.CFG cannot be read (a
// run-level failure).
std::optional<AreaEntry> look_up_area(Run& run);

// The unconfigured-area handling: rows 17-18, "ren TIC *.bad" in the inbound
// directory, the level-2 log entry (its wording differs from the screen's),
// rows cleared, bad_tics + 1. Any failure ends the handling at once. The
// inbound directory is current afterwards, when it can be entered; the
// announced file stays there. Returns Next::tic.
Next handle_unconfigured_area(Run& run);

}  // namespace dromlex
