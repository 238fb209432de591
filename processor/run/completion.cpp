/*
 * Ends a run: the TIC list is closed, .DIC TICs get their names back, the summary goes to the log,
 * the list is deleted and the exit code follows from the ending. Restoring and deleting happen in
 * the inbound directory, and each returns to start_dir.
 */
#include "processor/run/completion.h"

#include <exception>

#include "common/dos_error.h"
#include "common/number_format.h"
#include "processor/core/activity_log.h"
#include "processor/core/dic_record.h"
#include "processor/core/directory_ops.h"
#include "processor/core/screen_layout.h"
#include "processor/run/tic_list.h"

namespace dromlex {

namespace {

// The TICs renamed .DIC by COPY mode, in this run or in one that was
// stopped before its completion, become .TIC again.
void restore_dic_tics(Run& run) {
  enter_directory_fresh(run, run.settings.inbound_path);
  restore_recorded_tics(run);
  enter_directory(run, run.start_dir, run.settings.inbound_path);
}

}  // namespace

std::vector<std::string> summary_block(const RunCounters& counters, const std::string& time) {
  // The time stands on the first line only; the two lines of one blank set this block off from
  // what follows in the log.
  return {
      time + "  !! Process Successfully Completed.",
      "                 Number of Tics Processed....: " + format_number(counters.tics_processed),
      "                 Bad Tics Processed..........: " + format_number(counters.bad_tics),
      "                 NodeDiffs Processed.........: " + format_number(counters.nodediffs_processed),
      "                 Tics Reported Virus Infected: " + format_number(counters.virus_tics),
      std::string(16, ' ') + format_number(counters.files_placed) + "File(s) Moved/Copied, Totaling" +
          format_number(counters.bytes_placed) + "bytes.",
      " ",
      " ",
  };
}

int complete(Run& run, Ending ending) {
  // Closed first, since its file is deleted further down.
  run.tic_list.reset();
  // Any other ending skips both steps and still returns kExitEndedEarly.
  if (ending == Ending::normal) {
    enter_directory_fresh(run, run.start_dir);
  } else if (ending == Ending::early) {
    clear_row(run, 16, 79);
  }
  restore_dic_tics(run);
  std::exception_ptr summary_failure;
  try {
    append_log(run, summary_block(run.counters, time_text(run.clock.now())));
  } catch (const DosError&) {
    // Held back so that a failed log write does not stop the list's deletion and the return to
    // start_dir; it is rethrown after both.
    summary_failure = std::current_exception();
  }
  remove_tic_list_and_return(run);
  if (summary_failure) std::rethrow_exception(summary_failure);
  return ending == Ending::normal ? kExitCompleted : kExitEndedEarly;
}

void remove_tic_list_and_return(Run& run) {
  // After an early end the current drive is not known: capture it afresh.
  enter_directory_fresh(run, run.settings.inbound_path);
  // Without a list there is nothing to delete, and no command is run.
  if (run.fs.is_file(kTicListName)) run.shell.run_command(std::string("del ") + kTicListName);
  enter_directory(run, run.start_dir, run.settings.inbound_path);
}

}  // namespace dromlex
