#pragma once
// The opening of every file whose size is known: the TIC is counted as
// processed and the file's details go to the activity log.

#include "processor/core/run.h"

namespace dromlex {

// tics_processed + 1, then (log_level "1" or "2") the four continuation
// lines File, Size, Desc and From.
void count_and_log_details(Run& run);

}  // namespace dromlex
