/*
 * Filters messages by the configured level and appends the wanted ones to the log file. Both entry
 * points test the level first, so an unwanted message never opens the log, and both write through
 * one function that opens, writes and closes.
 */
#include "processor/core/activity_log.h"

#include "common/text_writer.h"

namespace dromlex {

bool log_wanted(std::string_view log_level, LogLevel level) {
  switch (level) {
    case LogLevel::always:
      return true;
    case LogLevel::one:
      return log_level == "1" || log_level == "2";
    case LogLevel::two:
      return log_level == "2";
  }
  return false;
}

void append_log(Run& run, const std::vector<std::string>& lines) {
  TextWriter log = TextWriter::open(run.fs, run.log_file, TextWriter::Mode::append);
  for (const std::string& line : lines) log.write_line(line);
  log.close();
}

void log_entry(Run& run, LogLevel level, std::string_view message,
               std::initializer_list<std::string_view> continuation) {
  if (!log_wanted(run.settings.log_level, level)) return;
  std::vector<std::string> lines;
  lines.reserve(1 + continuation.size());
  // Nothing is put between stamp and message, so the message brings its own leading blanks;
  // continuation lines stay unstamped.
  lines.push_back(time_text(run.clock.now()) + std::string(message));
  for (std::string_view line : continuation) lines.emplace_back(line);
  append_log(run, lines);
}

void log_lines(Run& run, LogLevel level, std::initializer_list<std::string_view> lines) {
  if (!log_wanted(run.settings.log_level, level)) return;
  append_log(run, std::vector<std::string>(lines.begin(), lines.end()));
}

}  // namespace dromlex
