#pragma once
// What a run that was stopped in its middle (killed, a power cut) left half
// done in the inbound directory, finished by the next run before it lists
// its TICs, so that one run after the stop leaves the board as one
// uninterrupted run would:
//   - COPY mode's .DIC TICs, recorded in the .DIC record, are .TIC again
//     before the listing (not only at the end of the run), so that this run
//     handles them: the stopped run may have placed their file without
//     importing it;
//   - a .FIC (finished_tic.h) whose file is gone was done: it is deleted;
//     one whose file is still there is .TIC again and handled anew. A .FIC
//     that cannot be read as a TIC is none of ours and stays.

#include "processor/core/run.h"

namespace dromlex {

// In the inbound directory (current). Failures leave what they concern as
// it is, for a later run; never throws.
void finish_interrupted_run(Run& run);

}  // namespace dromlex
