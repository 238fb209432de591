#pragma once
// The TIC list ticfile.dat in the inbound directory: one 12-character entry
// per waiting .TIC file (the listing's 8-character name field, blanks kept,
// then ".TIC"), in the order of the directory listing.

#include <optional>
#include <string>
#include <string_view>

#include "processor/core/run.h"

namespace dromlex {

// The first part of rebuild_tic_list: closes the TIC list if open, shows the
// mode line (logging it the first time in a run) and enters the inbound
// directory, `current` being the directory the caller knows to be current.
// Throws DosError(kPathNotFound) when the inbound directory cannot be
// entered; at start-up that is a configuration failure, later a run-level
// one.
void enter_inbound_for_listing(Run& run, std::string_view current);

// The rest of rebuild_tic_list, in the inbound directory: lists "*.tic" into
// dir.cap, blanks row 16, writes the entries to ticfile.dat and opens it for
// reading from its first entry. Throws DosError on failure (a run-level
// failure); dir.cap is deleted on every path.
void write_tic_list(Run& run);

// enter_inbound_for_listing from the current directory, then write_tic_list:
// what the TIC loop does when a step asks for a fresh list.
void rebuild_tic_list(Run& run);

// The next TIC name not yet offered in this run (run.offered_tics), or
// nullopt when the list is exhausted (or not open). Captures the current
// directory ("file.cap") and enters the inbound directory first.
std::optional<std::string> next_tic_name(Run& run);

}  // namespace dromlex
