/*
 * Builds the file system stack, the shell and the scan engine once, then drives a run over them.
 * File calls pass from named_ through held_ to the optional layer or straight to the disk. The
 * shell and the run both use named_, so a command sees the files that a step holds in memory.
 * run() takes the inbound lock first when a patience was given, then turns an escaping exception
 * into an exit status.
 */
#include "processor/run/processor_wiring.h"

#include <exception>
#include <iostream>

#include "common/dos_error.h"

#include "filebase/rafile_command.h"
#include "processor/core/run.h"
#include "processor/run/completion.h"
#include "processor/run/run_lock.h"
#include "processor/run/run_sequence.h"
#include "processor/run/startup_screens.h"

namespace dromlex {

// Called while held_ is being initialised, so disk_ and layer_ must stay declared before held_:
// members are built in declaration order, and this fills the one and starts the other.
FileSystem& ProcessorWiring::layered(std::unique_ptr<FileSystem>& layer, DosFileSystem& disk,
                                     const std::string& start_dir, const DiskLayer& disk_layer) {
  disk.start_in(start_dir);
  if (disk_layer) layer = disk_layer(disk);
  return layer ? *layer : disk;
}

ProcessorWiring::ProcessorWiring(const ProcessorEnvironment& environment, Console& console,
                                 const DiskLayer& disk_layer)
    : inbound_lock_patience_(environment.inbound_lock_patience),
      disk_(environment.drives, &index_),
      held_(layered(layer_, disk_, environment.start_dir, disk_layer), {"SIZE.DAT", "WRK.BBS"},
            {"CAP"}),
      named_(held_),
      scan_engine_(environment.scan),
      shell_(named_, console, environment.shell) {
  shell_.register_in_process("RAFILE", environment.shell.program_dir + "/rafile",
                             [this](InProcessCall& call) { return run_rafile(call, open_base_); });
  shell_.use_scan_engine(scan_engine_);
}

ProcessorOutcome ProcessorWiring::run(const std::string& tail, Screen& screen, const Clock& clock) {
  // A lock already held from an earlier call is kept, not taken a second time.
  if (inbound_lock_patience_ && !inbound_lock_) {
    if (std::optional<std::string> inbound = inbound_to_lock(files())) {
      try {
        inbound_lock_.emplace(*inbound);
      } catch (const DosError&) {
        inbound_lock_.reset();  // gone meanwhile: the run ends as it would
      }
      // Giving up returns before a Run exists, so nothing has been logged yet.
      if (inbound_lock_ && !hold_inbound_lock(*inbound_lock_, *inbound_lock_patience_, *inbound, std::cerr)) {
        return {kExitEndedEarly, {}};
      }
    }
  }
  Run run(files(), shell_, screen, clock);
  run.scan_engine = &scan_engine_;
  int status;
  try {
    status = run_dromlex(run, tail);
  } catch (const std::exception& failure) {
    // A failure outside every handling (DosError), or the host refusing
    // memory or a process: shown, and the run counts as ended early.
    show_failure_description(screen, shown_failure(failure));
    status = kExitEndedEarly;
  }
  // `run` lives outside the try block, so a settings problem noted before a failure still reaches
  // the caller.
  return {status, run.settings_problem};
}

}  // namespace dromlex
