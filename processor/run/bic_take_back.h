#pragma once
// Taking back TICs whose file came after them. A TIC whose file is not in
// the inbound directory becomes .BIC, as it always did; uplinks often send
// the file in a later session than its TIC, so a run first looks at the
// .BIC TICs set aside within the late-file window: one whose file has
// arrived since gets its .TIC name back and is handled in this run.

#include "processor/core/run.h"

namespace dromlex {

// In the inbound directory (current), before the TIC list is written: for
// each .BIC renamed within kLateFileWindowSeconds whose TIC (read as the
// TIC loop reads it) announces a file that is now there, as a regular file
// that changed since the TIC was set aside (not before its rename): "ren NAME.BIC *.TIC" and, at
// log level 2, "  !! FILE has arrived: NAME.BIC is taken back as
// NAME.TIC.". Anything that fails leaves that .BIC as it is; never throws
// DosError.
void take_back_arrived_tics(Run& run);

}  // namespace dromlex
