#pragma once
// An infected (or unscannable) archive is set aside in two renames: the
// file first (FILE.ZIP to FILE.VIP), then its TIC (.VIC). A run stopped
// between the two leaves a .TIC whose file is gone; the next run must not
// mark it .BIC as if the file had never come, but finish the pair.

#include <optional>

#include "processor/core/run.h"

namespace dromlex {

// For a TIC whose announced file is not in the inbound directory (current):
// when the file's set-aside name (virus_scan.h's infected_name) is a file
// that took that name after the TIC arrived, the TIC is renamed .VIC and
// counted with the infected ones, with an always entry saying so:
// Next::rebuild (Next::tic when the rename is refused). nullopt otherwise:
// the missing-file handling follows.
std::optional<Next> finish_interrupted_quarantine(Run& run);

}  // namespace dromlex
