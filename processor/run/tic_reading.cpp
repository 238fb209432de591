#include "processor/run/tic_reading.h"

#include "processor/core/activity_log.h"
#include "processor/run/tic_choice.h"

namespace dromlex {

void read_tic(Run& run, const std::string& tic_name) {
  ParsedTic parsed = read_tic_text(tic_name, TextReader::open(run.fs, tic_name, kTicReadLimit));
  run.tic = std::move(parsed.record);
  std::string message = "  ** Processing " + tic_name;
  message += dialect_label(parsed.dialect);
  log_entry(run, LogLevel::two, message);
}

}  // namespace dromlex
