#pragma once
// How long a file may come after its TIC. Uplinks announce files minutes or
// hours before the file itself is sent, and a session that breaks off
// leaves the file for the next one; an uplink polled once a day may take a
// weekend. Within this time a TIC whose file is not there whole is not
// given up: its .BIC is taken back when the file arrives, and a file that
// does not yet match its Size and Crc is waited for.

#include <ctime>
#include <string>

#include "common/file_system.h"
#include "processor/core/run.h"

namespace dromlex {

inline constexpr std::time_t kLateFileWindowSeconds = 72 * 60 * 60;

// The run's clock now, in seconds since the epoch.
std::time_t seconds_now(const Run& run);

// True when `entry` (a TIC or .BIC as status saw it) was last changed, by
// its arrival or its renaming, less than kLateFileWindowSeconds ago (or
// seemingly in the future, as a clock set back shows it).
bool within_late_file_window(const Run& run, const EntryStatus& entry);

// The end of the window of `entry`, as the log shows it: "MM-DD-YY HH:MM".
std::string late_file_window_end(const EntryStatus& entry);

}  // namespace dromlex
