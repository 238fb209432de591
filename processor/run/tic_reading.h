#pragma once
// The TIC parsing step of the TIC loop, with what a TIC found in the
// inbound directory may turn out to be: gone, a directory, still being
// written, unreadable, or a TIC to process.

#include <string>

#include "processor/core/run.h"

namespace dromlex {

// Takes the TIC `tic_name` of the current (inbound) directory into run.tic
// and tells whether its file pipeline runs. It reads no more than the TIC's
// first kTicReadLimit bytes, fills run.tic with what read_tic_text finds (a layout or its
// keywords) and, at
// log level 2, logs "  ** Processing " with the name and the reading's label.
// Otherwise, with nothing counted:
// - a TIC that is gone (another program removed it) is passed over without
//   a word;
// - a directory of that name is no TIC: an always entry says it is left
//   alone (it is never renamed, so it would be counted on every run);
// - a TIC that another process may still be writing (open for writing, or
//   changed while it was read) keeps its name for the next run, which an
//   always entry says;
// - so does a TIC the disk failed to read (EIO: "Read fault"), which may
//   read whole next time.
// A TIC that cannot be read otherwise (cut short, a Ctrl-Z in its middle)
// is set aside: renamed .BAD and counted as bad, with an always entry that
// names it and says why. The TIC is never changed but by that rename.
bool take_tic(Run& run, const std::string& tic_name);

}  // namespace dromlex
