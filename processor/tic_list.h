#pragma once
// The TIC list ticfile.dat in the inbound directory.

#include <optional>
#include <string>

#include "processor/run.h"

namespace dromlex {

inline constexpr const char* kTicListName = "ticfile.dat";

// Closes the TIC list if open, shows the mode line, enters the inbound
// directory, lists "*.tic" into dir.cap and writes the 12-character entries
// to ticfile.dat, then opens it for reading. Throws DosError on failure
// (a run-level failure).
void rebuild_tic_list(Run& run);

// The next TIC name, or nullopt when the list is exhausted. Captures the
// current directory ("file.cap") and enters the inbound directory first.
std::optional<std::string> next_tic_name(Run& run);

}  // namespace dromlex
