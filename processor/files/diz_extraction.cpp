#include "processor/files/diz_extraction.h"

#include <string>

#include "common/dos_error.h"
#include "common/text_case.h"
#include "common/unpack_limits.h"
#include "processor/core/activity_log.h"
#include "processor/core/quiet_file_ops.h"
#include "processor/core/screen_layout.h"
#include "processor/files/kept_in_inbound.h"
#include "processor/files/scratch_directory.h"
#include "processor/files/unpack_faults.h"
#include "processor/files/unpacker_failure.h"

namespace dromlex {
namespace {

struct ArchiveUnpacker {
  const char* extension;
  const char* name;     // in the log and the failure message
  const char* command;  // after archiver_path
  bool captured;        // output into file.cap (LHA's goes to the screen)
  // The lowest errorlevel by which the unpacker says that it could not
  // unpack the whole archive. PKUNZIP's 1 is a warning after which every
  // member is out (a self-extracting prefix, for one); ARJ's 1 already
  // means members were skipped (an encrypted archive).
  int failure_errorlevel;
};

constexpr ArchiveUnpacker kUnpackers[] = {
    {"ZIP", "Pkunzip.Exe.", "\\pkunzip.exe ", true, 2},
    {"ARJ", "Arj.Exe.", "\\arj.exe e ", true, 1},
    {"SDN", "Arj.Exe.", "\\arj.exe e ", true, 1},
    {"LZH", "Lha.Exe.", "\\lha.exe e /n1 /n2 ", false, 1},
};

// The unpacker for the last three characters of `file_name`, compared
// without case as DOS names are (EVIL.zip is a ZIP archive and is
// scanned), or nullptr for a file that is no such archive.
const ArchiveUnpacker* unpacker_for(const std::string& file_name) {
  if (file_name.size() < 3) return nullptr;
  std::string extension = to_upper_ascii(file_name.substr(file_name.size() - 3));
  for (const auto& u : kUnpackers)
    if (extension == u.extension) return &u;
  return nullptr;
}

// The capture file goes on this path too, so that "rd wrk" can remove the
// scratch directory when nothing was unpacked.
ExtractionOutcome fail(Run& run, const ArchiveUnpacker& unpacker) {
  if (unpacker.captured) delete_quietly(run.fs, "file.cap");
  show_unpacker_failure(run, unpacker.name, "directory your said it does in Dromlex.Cfg.");
  delete_quietly(run.fs, "file.cap");  // the redirection made it before the start failed
  run.shell.run_command("cd..");
  run.shell.run_command("rd wrk");
  remove_scratch_directory_left(run);
  return ExtractionOutcome::unpacker_failed;
}

// The scratch directory could not be had: nothing is unpacked and nothing
// emptied, and file and TIC wait for the obstacle to go. Without a scanner
// too: placed now, the file would lose its File_Id.Diz for good.
ExtractionOutcome without_scratch_directory(Run& run, const std::string& obstacle) {
  keep_in_inbound(run, "The scratch directory " + run.settings.inbound_path + "\\wrk could not be made or entered!",
                  no_scratch_directory_entry(run, obstacle));
  return ExtractionOutcome::kept;
}

// Copies a File_Id.Diz found in the scratch directory into the inbound
// directory and marks it found. False when the scratch directory could not
// be entered again afterwards (the inbound directory is then current).
bool take_file_id_diz(Run& run) {
  if (!can_open_for_reading(run.fs, "File_Id.Diz")) return true;
  run.shell.run_command("cd..");
  // One left by a stopped run must not stand in for a copy that fails.
  delete_quietly(run.fs, "File_Id.Diz");
  run.shell.run_command("copy " + run.settings.inbound_path + "\\Wrk\\File_Id.Diz >file.cap");
  delete_quietly(run.fs, "file.cap");
  // A copy that failed (a full disk): the TIC's own description is used.
  run.diz_found = is_whole_copy(run.fs, "Wrk\\File_Id.Diz", "File_Id.Diz");
  return enter_scratch_directory(run);
}

// Empties the scratch directory from inside it, once it is verified to be
// current; false (nothing emptied) otherwise.
bool empty_scratch_directory(Run& run) {
  if (!in_scratch_directory(run)) return false;
  const std::string scratch = run.fs.current_directory();
  run.shell.run_command("echo y | del *.* >del.cap");
  delete_quietly(run.fs, "del.cap");
  remove_hidden_leftovers(run, scratch);
  return true;
}

// Without a scanner the scratch directory is emptied and removed at once,
// from inside it; the inbound directory is current afterwards.
void remove_scratch_directory(Run& run) {
  if (empty_scratch_directory(run)) {
    run.shell.run_command("cd..");
    run.shell.run_command("rd wrk");
  }
  remove_scratch_directory_left(run);
}

// The unpacking cannot be judged now (`why`): the scratch directory goes,
// and file and TIC wait for a later run.
ExtractionOutcome not_decompressed_now(Run& run, const std::string& why) {
  remove_scratch_directory(run);
  keep_in_inbound(run, run.tic.file_name + " could not be decompressed!", not_decompressed_entry(run, why));
  return ExtractionOutcome::kept;
}

}  // namespace

ExtractionOutcome extract_file_id_diz(Run& run) {
  const Settings& s = run.settings;
  const TicRecord& tic = run.tic;
  const ArchiveUnpacker* unpacker = unpacker_for(tic.file_name);
  bool scanner = s.virus_scanner != "NONE";
  if (!unpacker || (s.import_file_id_diz != "Y" && !scanner)) return ExtractionOutcome::not_scanned;

  show_pieces(run, 17, 17, {{15, "Decompressing "}, {14, tic.file_name}, {15, " ... Please wait ..."}});
  // In place of "md wrk": the directory is made and marked as the run's,
  // or taken when an earlier run left it; whatever else has the name stays.
  if (auto obstacle = make_and_enter_scratch_directory(run)) return without_scratch_directory(run, *obstacle);
  // A crashed run may have left members behind; this archive must not lend
  // them its description or its scan.
  empty_scratch_directory(run);

  log_entry(run, LogLevel::two, "  -- Decompressing " + tic.file_name + " with " + unpacker->name);
  if (auto full = no_room_to_unpack(run, s.inbound_path + "\\wrk")) return not_decompressed_now(run, *full);
  std::string command = s.archiver_path + unpacker->command + s.inbound_path + "\\" + tic.file_name;
  if (unpacker->captured) command += " >file.cap";
  if (!run.shell.run_command(command)) return fail(run, *unpacker);
  const int errorlevel = run.shell.errorlevel();
  const bool unpacked = errorlevel < unpacker->failure_errorlevel;
  if (unpacker->captured) {
    try {
      run.fs.delete_file("file.cap");
    } catch (const DosError&) {
      return fail(run, *unpacker);
    }
  }
  // Killed, it may have left out the File_Id.Diz and what the scan needs;
  // the next run unpacks the archive again.
  if (ended_by_signal(errorlevel)) return not_decompressed_now(run, interrupted_reason(unpacker->name, errorlevel));

  log_entry(run, LogLevel::two, "  @@ Searching " + tic.file_name + " for File_Id.Diz.");
  show_pieces(run, 18, 21, {{15, "Searching "}, {14, tic.file_name}, {15, " for File_id.Diz."}});
  if (!take_file_id_diz(run)) {
    // Left the scratch directory and could not go back: nothing is emptied
    // from the wrong place and, with a scanner, nothing is placed unscanned.
    remove_scratch_directory_left(run);
    return scanner ? without_scratch_directory(run, "") : ExtractionOutcome::not_scanned;
  }
  if (scanner) return unpacked ? ExtractionOutcome::scan : ExtractionOutcome::scan_not_unpacked;
  remove_scratch_directory(run);
  return ExtractionOutcome::not_scanned;
}

}  // namespace dromlex
