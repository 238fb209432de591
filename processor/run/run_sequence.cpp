#include "processor/run/run_sequence.h"

#include <string>
#include <vector>

#include "common/dos_error.h"
#include "common/text_reader.h"
#include "common/text_writer.h"
#include "processor/core/activity_log.h"
#include "processor/run/bic_take_back.h"
#include "processor/run/command_tail.h"
#include "processor/run/completion.h"
#include "processor/core/directory_ops.h"
#include "processor/run/external_utilities.h"
#include "processor/run/interrupted_run.h"
#include "processor/run/links_loading.h"
#include "processor/run/planted_entries.h"
#include "processor/run/sender_check.h"
#include "processor/files/file_pipeline.h"
#include "processor/files/placement.h"
#include "processor/core/screen_layout.h"
#include "processor/run/startup_screens.h"
#include "processor/run/tic_list.h"
#include "processor/run/tic_reading.h"

namespace dromlex {

namespace {

std::vector<std::string> log_block_start(const std::string& date, const std::string& time) {
  return {date, "~~~~~~~~", time + "  >> Dromlex Firing up."};
}

// The run's first log lines: the date line, the separator and the start
// line, in one opening of the log. An existing log that cannot be opened for appending is
// never emptied: the run ends instead.
bool start_log_block(Run& run) {
  try {
    run.log_file = run.fs.absolute(run.log_path);
    append_log(run, log_block_start(run.start_date, run.start_time));
    return true;
  } catch (const DosError& failure) {
    show_failure_description(run.screen, shown_failure(failure));
    return false;
  }
}

// The start-up after the log is open, up to the listing: settings, mode
// line, inbound directory. False after the configuration screen and its log line.
bool configure(Run& run) {
  try {
    try {
      run.settings = read_settings(run.fs);
    } catch (const DosError&) {
      run.settings_problem = settings_file_problem(run.fs);
      throw;
    }
    show_mode_line(run);
    enter_inbound_for_listing(run, run.start_dir);
    return true;
  } catch (const DosError&) {
    show_configuration_screen(run.screen);
    log_entry(run, LogLevel::always,
              "  ?? Dromlex.Cfg was not found in the current directory. Execution halted.");
    return false;
  }
}

LoopEnd loop_end_for(Next next) {
  switch (next) {
    case Next::halt:
      return LoopEnd::halted;
    case Next::halt_keeping_screen:
      return LoopEnd::halted_keeping_screen;
    case Next::end_without_summary:
      return LoopEnd::without_summary;
    case Next::tic:
    case Next::rebuild:
      break;
  }
  return LoopEnd::failed;
}

}  // namespace

LoopEnd run_tic_loop(Run& run) {
  try {
    deal_with_planted_entries(run);
    finish_interrupted_run(run);
    take_back_arrived_tics(run);
    write_tic_list(run);
    while (auto tic_name = next_tic_name(run)) {
      run.diz_found = false;
      run.area.reset();
      if (!take_tic(run, *tic_name) || !sender_accepted(run)) continue;
      const Next next = run_file_pipeline(run);
      if (next == Next::tic) continue;
      if (next == Next::rebuild) {
        rebuild_tic_list(run);
        continue;
      }
      remove_placed_originals(run);
      return loop_end_for(next);
    }
    remove_placed_originals(run);
    run_external_utilities(run);
    return LoopEnd::exhausted;
  } catch (const DosError& failure) {
    // A run-level failure: the run ends early, and says why on its screen
    // (which a run without a terminal writes to standard error). What was
    // placed still lets its originals go; failing that, the next run does.
    show_failure_description(run.screen, shown_failure(failure));
    try {
      remove_placed_originals(run);
    } catch (const DosError&) {
    }
    return LoopEnd::failed;
  }
}

std::string settings_file_problem(FileSystem& fs) {
  std::string contents;
  try {
    contents = fs.open_for_reading(kConfigFileName)->read_rest();
  } catch (const DosError&) {
    return {};  // not there: the screen and the log say all
  }
  TextReader reader(contents);
  int lines = 0;
  try {
    while (!reader.at_end()) {
      reader.read_item();
      ++lines;
    }
  } catch (const DosError&) {
  }
  std::string problem = std::string(kConfigFileName) + ": only " + std::to_string(lines) +
                        " line(s) read before the end of the file, too few for the settings; ";
  return problem + (lines_end_in_lf_alone(contents) ? "its lines end in LF alone, but every line must end in CR LF"
                                                    : "every line must end in CR LF");
}

void log_start_outside_the_drives(FileSystem& fs, std::string_view command_tail, const Clock& clock) {
  const std::string log_path = log_path_from_tail(command_tail);
  // Only a path with drive and root names the log without a current
  // directory.
  if (log_path.size() < 3 || log_path[1] != ':' || log_path[2] != '\\') return;
  try {
    const std::tm start = clock.now();
    TextWriter log = TextWriter::open(fs, log_path, TextWriter::Mode::append);
    for (const std::string& line : log_block_start(short_date(start), time_text(start))) log.write_line(line);
    log.close();
  } catch (const DosError&) {
    // No trace can be left; standard error has the reason.
  }
}

int run_dromlex(Run& run, std::string_view command_tail) {
  draw_banner(run);
  const std::tm start = run.clock.now();
  run.start_time = time_text(start);
  run.start_date = short_date(start);
  run.log_path = log_path_from_tail(command_tail);
  if (run.log_path.empty() || tail_has_option(command_tail)) {
    show_usage_screen(run.screen);
    return kExitUsageOrConfiguration;
  }
  if (!start_log_block(run)) return kExitUsageOrConfiguration;
  try {
    run.start_dir = capture_current_directory(run, "dir.cap");
  } catch (const DosError& failure) {
    show_failure_description(run.screen, "The start directory could not be determined:");
    show_failure_description(run.screen, shown_failure(failure));
    return kExitUsageOrConfiguration;
  }
  if (!configure(run) || !load_links_file(run)) return kExitUsageOrConfiguration;

  switch (run_tic_loop(run)) {
    case LoopEnd::exhausted:
      draw_banner(run);
      return complete(run, Ending::normal);
    case LoopEnd::halted:
    case LoopEnd::failed:
      return complete(run, Ending::early);
    case LoopEnd::halted_keeping_screen:
      return complete(run, Ending::early_keeping_screen);
    case LoopEnd::without_summary:
      remove_tic_list_and_return(run);
      return kExitEndedEarly;
  }
  return kExitEndedEarly;
}

}  // namespace dromlex
