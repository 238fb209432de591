#pragma once
// dromlex's pieces put together: the one wiring that the program's main and
// the in-process tests both build, so that the tests run the code the
// program runs. From the disk up: the DOS file system over the host (with
// the directory index), optionally a layer the caller puts over the disk (a
// test's FaultyFileSystem), the files of one step held in memory, the
// layer that names in each failure the path it is about, the command
// interpreter with our own rafile run in process, the scan engine
// (one for the run: a clamd found or a database loaded serves every
// archive), and the run.

#include <chrono>
#include <functional>
#include <optional>
#include <memory>
#include <string>

#include "common/clock.h"
#include "common/file_system.h"
#include "common/path_naming_file_system.h"
#include "common/program_output.h"
#include "common/screen.h"
#include "dos/fs/directory_index.h"
#include "dos/fs/directory_lock.h"
#include "dos/fs/dos_file_system.h"
#include "dos/fs/held_file_system.h"
#include "dos/programs/scan_engine.h"
#include "dos/shell/command_interpreter.h"
#include "filebase/open_file_base.h"

namespace dromlex {

// What a run takes from where it was started.
struct ProcessorEnvironment {
  std::string drives;       // DOS_DRIVES
  std::string start_dir;    // the host directory the run starts in
  ShellSettings shell;      // the program's directory, PATH, DOS_VERSION, TMPDIR
  ScanEngineOptions scan;   // the ClamAV the built-in scanners use
  // Set by main: the run holds its inbound directory's lock too
  // (run_lock.h), waiting at most this long for it; unset, no such lock.
  std::optional<std::chrono::milliseconds> inbound_lock_patience{};
};

// How a run ended.
struct ProcessorOutcome {
  int status;
  // Why DROMLEX.CFG, which exists, gave no settings (for standard error).
  std::string settings_problem;
};

class ProcessorWiring {
 public:
  // A layer over the disk: given the disk (whose host answers a test may
  // also set, as an NFS mount gives them), the seam to use in its place
  // (which wraps it).
  using DiskLayer = std::function<std::unique_ptr<FileSystem>(DosFileSystem& disk)>;

  // Throws DosError when the drives cannot be read or the start directory
  // lies on none of them. `console` gets what the commands print; it must
  // outlive this.
  ProcessorWiring(const ProcessorEnvironment& environment, Console& console,
                  const DiskLayer& disk_layer = {});
  ProcessorWiring(const ProcessorWiring&) = delete;
  ProcessorWiring& operator=(const ProcessorWiring&) = delete;

  // The seam every step and command uses.
  FileSystem& files() { return named_; }
  CommandInterpreter& shell() { return shell_; }
  ScanEngine& scan_engine() { return scan_engine_; }

  // One dromlex run with `tail` as its command tail, drawn on `screen`. A
  // failure that no step handles ends it early, shown on the screen.
  ProcessorOutcome run(const std::string& tail, Screen& screen, const Clock& clock);

 private:
  // The disk started in `start_dir`, and the layer over it when asked for.
  static FileSystem& layered(std::unique_ptr<FileSystem>& layer, DosFileSystem& disk,
                             const std::string& start_dir, const DiskLayer& disk_layer);

  std::optional<std::chrono::milliseconds> inbound_lock_patience_;
  // The inbound directory's lock, held from before the run's first log
  // line until the program ends.
  std::optional<DirectoryLock> inbound_lock_;
  DirectoryIndex index_;
  DosFileSystem disk_;
  std::unique_ptr<FileSystem> layer_;
  // The run's files of one step: capture files, the number scratch file and
  // the import list live in memory while they exist.
  HeldFileSystem held_;
  PathNamingFileSystem named_;
  OpenFileBase open_base_;
  ScanEngine scan_engine_;
  CommandInterpreter shell_;
};

}  // namespace dromlex
