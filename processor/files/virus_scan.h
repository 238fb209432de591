#pragma once
// The virus scan of an unpacked archive through the scan batch, and what
// each of its five outcomes does.

#include <optional>

#include "processor/core/run.h"

namespace dromlex {

// Runs with the scratch directory current (filled by the extraction) and
// a scanner set; `unpacked` is false when the unpacker reported failure.
// Leaves the scratch directory removed and the inbound directory current.
// nullopt: clean and unpacked whole, the outcome step follows; otherwise
// what the TIC loop does next (a virus, or a clean scan of an archive that
// was not unpacked whole: file and TIC renamed .V*, rebuild, or the next
// TIC when the TIC could not be renamed; a scanner failure: halt).
std::optional<Next> scan_archive(Run& run, bool unpacked);

}  // namespace dromlex
