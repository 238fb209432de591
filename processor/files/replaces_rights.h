#pragma once
// Which of a TIC's Replaces are acted upon. Without a links file every
// sender's are, as they always were; with one, only a link whose entry
// grants the Replaces right may have files removed.

#include "common/settings.h"
#include "processor/core/run.h"

namespace dromlex {

// The removal step for every name run.tic replaces (all_replaces), in its
// order. When remove_replaced is "Y", a links file exists and the sending
// link has not the Replaces right, nothing is removed: each name gets an
// always entry that says it was ignored, and why.
void remove_replaced_files(Run& run, const AreaEntry& area);

}  // namespace dromlex
