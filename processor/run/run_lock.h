#pragma once
// The run's hold on its board: taken before the first log line, kept until
// the program ends, so that runs started together (a mailer's hook and cron)
// take their turns instead of sharing the capture files and the TIC list.

#include <chrono>
#include <iosfwd>
#include <optional>
#include <string>

#include "common/board_lock.h"
#include "common/file_system.h"

namespace dromlex {

// How long a run waits for its board: DROMLEX_LOCK_WAIT in whole seconds
// when it is set to a number, else kRunLockPatience.
std::chrono::milliseconds run_lock_patience(const char* environment_value);

// Takes `lock` on the board `board` (its host directory, for the messages),
// waiting at most `patience`. Says on `err` that it waits when another
// program holds the board, and that it gives up when the patience runs out;
// false then.
bool hold_run_lock(BoardLock& lock, std::chrono::milliseconds patience, const std::string& board,
                   std::ostream& err);

// Two boards (start directories) may share one inbound directory: a run
// takes the inbound directory's lock too, beside its board's, before its
// first log line, so that their runs take turns there (and the log blocks
// of a shared log stay whole). The host directory of the inbound directory
// that DROMLEX.CFG of the current directory of `fs` names, when it is
// another directory than the current one (whose lock the run holds
// already); nullopt when there is none to lock (no readable DROMLEX.CFG,
// no such directory: the run then ends as it would).
std::optional<std::string> inbound_to_lock(FileSystem& fs);

// As hold_run_lock, for the inbound directory `inbound` (a host path).
bool hold_inbound_lock(BoardLock& lock, std::chrono::milliseconds patience, const std::string& inbound,
                       std::ostream& err);

}  // namespace dromlex
