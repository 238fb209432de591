#pragma once
// The virus scan of an unpacked archive through the scan batch, and what
// each of its five outcomes does.

#include <optional>

#include "processor/run.h"

namespace dromlex {

// Runs with the scratch directory current (filled by the extraction) and
// a scanner set. Leaves the scratch directory removed and the inbound
// directory current. nullopt: clean, the outcome step follows; otherwise
// what the TIC loop does next (a virus: rebuild; a scanner failure: halt).
std::optional<Next> scan_archive(Run& run);

}  // namespace dromlex
