/*
 * Counts the TIC as processed before its file's details are logged, so the count rises even when
 * the log level leaves the four lines out.
 */
#include "processor/files/tic_details.h"

#include <string>

#include "common/number_format.h"
#include "processor/core/activity_log.h"

namespace dromlex {

void count_and_log_details(Run& run) {
  const TicRecord& tic = run.tic;
  run.counters.tics_processed += 1;
  log_lines(run, LogLevel::one,
            {"              File:  " + tic.file_name,
             "              Size: " + format_number(tic.file_size),
             "              Desc:  " + tic.description,
             "              From:  " + tic.from_address});
}

}  // namespace dromlex
