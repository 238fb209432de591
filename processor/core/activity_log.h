#pragma once
// The activity log: opened for appending and closed around every write, so it
// is never open between two writes nor while an outside program runs.

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "processor/core/run.h"

namespace dromlex {

// Which log_level values a message needs.
enum class LogLevel {
  always,  // whatever log_level holds
  one,     // log_level "1" or "2"
  two,     // log_level "2"
};

// True when a message of `level` is written under `log_level` (exact text).
bool log_wanted(std::string_view log_level, LogLevel level);

// Appends `lines` (each ended by CR LF) in one opening of the log.
// Throws DosError when the log cannot be written.
void append_log(Run& run, const std::vector<std::string>& lines);

// Appends the time-stamped entry `message` (which begins with two blanks and
// its marker) followed by the continuation lines, when `level` is wanted.
void log_entry(Run& run, LogLevel level, std::string_view message,
               std::initializer_list<std::string_view> continuation = {});

// Appends continuation lines (no time stamp) when `level` is wanted.
void log_lines(Run& run, LogLevel level, std::initializer_list<std::string_view> lines);

}  // namespace dromlex
