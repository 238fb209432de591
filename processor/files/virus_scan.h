#pragma once
// The virus scan of an unpacked archive through the scan batch, and what
// each of its five outcomes does.

#include <optional>

#include "processor/run/run.h"

namespace dromlex {

// Runs with the scratch directory current (filled by the extraction) and
// a scanner set. Leaves the scratch directory removed and the inbound
// directory current. nullopt: clean, the outcome step follows; otherwise
// what the TIC loop does next (a virus: rebuild, or the next TIC when the
// TIC could not be renamed; a scanner failure: halt).
std::optional<Next> scan_archive(Run& run);

// The halt for a scratch directory that could not be made or entered while
// a scanner is set, with the inbound directory current: as after a
// scanner's critical error, the TIC list and a waiting File_Id.Diz go, the
// screen and the log say why, and nothing is placed unscanned.
Next halt_without_scratch_directory(Run& run);

}  // namespace dromlex
