#pragma once
// Everything done to the file that one parsed TIC announces: presence test
// (a long name a DOS board cannot hold first), size, the Size and Crc check,
// detail block and NodeDiff test, File_Id.Diz extraction, virus scan or
// the not-scanned notice, area lookup and placement, file-base import and
// replaced-file removal.

#include "processor/core/run.h"

namespace dromlex {

// Runs the pipeline for run.tic (parsed; the inbound directory is current)
// and says what the TIC loop does next. Failures that the steps do not
// handle themselves propagate as DosError (a run-level failure).
Next run_file_pipeline(Run& run);

}  // namespace dromlex
