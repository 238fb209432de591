#pragma once
// The run's hold on its board: taken before the first log line, kept until
// the program ends, so that runs started together (a mailer's hook and cron)
// take their turns instead of sharing the capture files and the TIC list.

#include <chrono>
#include <iosfwd>
#include <optional>
#include <string>

#include "common/board_lock.h"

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

}  // namespace dromlex
