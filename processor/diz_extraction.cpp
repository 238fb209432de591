/*
 * Unpacks an archive into the scratch directory so that its description can be taken and its
 * content scanned. extract_file_id_diz picks the unpacker by the end of the file name, makes and
 * enters the directory, runs the unpacker and lets take_file_id_diz look for the description.
 * Commands and bare file names work on the current directory, so the order of the steps matters.
 * With a scanner set the unpacked files stay for the scan; otherwise they are deleted at once.
 */
#include "processor/diz_extraction.h"

#include <string>

#include "common/dos_error.h"
#include "processor/activity_log.h"
#include "processor/scratch_directory.h"
#include "processor/screen_layout.h"
#include "processor/unpacker_failure.h"

namespace dromlex {
namespace {

struct ArchiveUnpacker {
  const char* extension;
  const char* name;     // in the log and the failure message
  const char* command;  // after archiver_path
  bool captured;        // output into file.cap (LHA's goes to the screen)
};

constexpr ArchiveUnpacker kUnpackers[] = {
    {"ZIP", "Pkunzip.Exe.", "\\pkunzip.exe ", true},
    {"ARJ", "Arj.Exe.", "\\arj.exe e ", true},
    {"SDN", "Arj.Exe.", "\\arj.exe e ", true},
    {"LZH", "Lha.Exe.", "\\lha.exe e /n1 /n2 ", false},
};

// Compares the last three characters exactly, case included: TOOL.ZIP finds the first row,
// tool.zip finds none. The pointer refers to the constant table and stays valid.
const ArchiveUnpacker* unpacker_for(const std::string& file_name) {
  if (file_name.size() < 3) return nullptr;
  std::string extension = file_name.substr(file_name.size() - 3);
  for (const auto& u : kUnpackers)
    if (extension == u.extension) return &u;
  return nullptr;
}

ExtractionOutcome fail(Run& run, const ArchiveUnpacker& unpacker) {
  show_unpacker_failure(run, unpacker.name, "directory your said it does in Dromlex.Cfg.");
  // DOS does not remove the current directory, so the scratch directory is left before RD.
  run.shell.run_command("cd..");
  run.shell.run_command("rd wrk");
  return ExtractionOutcome::unpacker_failed;
}

// Copies a File_Id.Diz found in the scratch directory into the inbound
// directory and marks it found. Back in the scratch directory afterwards.
void take_file_id_diz(Run& run) {
  try {
    // Serves as the test for the file: a DosError means there is nothing to take, and diz_found
    // stays as it was.
    run.fs.path_to_read("File_Id.Diz");
  } catch (const DosError&) {
    return;
  }
  run.diz_found = true;
  // COPY is given no target, so the file lands in the current directory; this step up makes that
  // the inbound one. file.cap is written and deleted there too.
  run.shell.run_command("cd..");
  run.shell.run_command("copy " + run.settings.inbound_path + "\\Wrk\\File_Id.Diz >file.cap");
  try {
    run.fs.delete_file("file.cap");
  } catch (const DosError&) {
  }
  enter_scratch_directory(run);
}

// Without a scanner the scratch directory is emptied and removed at once.
void remove_scratch_directory(Run& run) {
  // DEL *.* empties whatever directory is current, so it runs only when that is surely the scratch
  // directory.
  if (in_scratch_directory(run)) {
    // The piped "y" answers DEL's question before it deletes everything. del.cap lies in the same
    // directory and is deleted separately, since RD needs an empty one.
    run.shell.run_command("echo y | del *.* >del.cap");
    try {
      run.fs.delete_file("del.cap");
    } catch (const DosError&) {
    }
    run.shell.run_command("cd..");
  }
  run.shell.run_command("rd wrk");
}

}  // namespace

ExtractionOutcome extract_file_id_diz(Run& run) {
  const Settings& s = run.settings;
  const TicRecord& tic = run.tic;
  const ArchiveUnpacker* unpacker = unpacker_for(tic.file_name);
  bool scanner = s.virus_scanner != "NONE";
  // A scanner alone is reason enough to unpack: with import "N" the archive is still opened for
  // the scan, and only with "NONE" as well is it left alone.
  if (!unpacker || (s.import_file_id_diz != "Y" && !scanner)) return ExtractionOutcome::not_scanned;

  show_pieces(run, 17, 17, {{15, "Decompressing "}, {14, tic.file_name}, {15, " ... Please wait ..."}});
  run.shell.run_command("md wrk");
  if (!enter_scratch_directory(run)) {
    // A file named WRK, or a directory that cannot be made: nothing is
    // unpacked and nothing emptied.
    return scanner ? ExtractionOutcome::no_scratch : ExtractionOutcome::not_scanned;
  }

  log_entry(run, LogLevel::two, "  -- Decompressing " + tic.file_name + " with " + unpacker->name);
  std::string command = s.archiver_path + unpacker->command + s.inbound_path + "\\" + tic.file_name;
  if (unpacker->captured) command += " >file.cap";
  if (!run.shell.run_command(command)) return fail(run, *unpacker);
  if (unpacker->captured) {
    // The redirection should have created file.cap, so deleting it also proves that the command
    // ran; if it cannot be deleted, the unpacker counts as failed. LHA has only the result of
    // run_command to go by.
    try {
      run.fs.delete_file("file.cap");
    } catch (const DosError&) {
      return fail(run, *unpacker);
    }
  }

  log_entry(run, LogLevel::two, "  @@ Searching " + tic.file_name + " for File_Id.Diz.");
  show_pieces(run, 18, 21, {{15, "Searching "}, {14, tic.file_name}, {15, " for File_id.Diz."}});
  take_file_id_diz(run);

  if (!scanner) {
    remove_scratch_directory(run);
    return ExtractionOutcome::not_scanned;
  }
  return ExtractionOutcome::scan;
}

Next halt_without_scratch_directory(Run& run) {
  run.tic_list.reset();
  // A failed deletion is ignored so that the halt is still shown and logged.
  try {
    run.fs.delete_file("ticfile.dat");
  } catch (const DosError&) {
  }
  run.screen.set_colour(12);
  run.screen.locate(19, 9);
  run.screen.print("The scratch directory " + scratch_directory(run) + " could not be made!");
  log_entry(run, LogLevel::always,
            "  ?? The scratch directory " + scratch_directory(run) + " could not be made; " +
                run.tic.file_name + " was not scanned.",
            {"                 Execution halted."});
  return Next::halt_keeping_screen;
}

}  // namespace dromlex
