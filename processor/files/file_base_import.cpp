/*
 * Turns one placed file into a one-entry list, runs rafile on it and reduces the result to true or
 * false. The entry's text comes from a File_Id.Diz in the area directory while run.diz_found is
 * set, otherwise from the TIC. Control moves between two directories: the list is built with the
 * area directory current, the command runs from start_dir. Failures while writing the list travel
 * as DosError up to import_into_file_base, which logs them.
 */
#include "processor/files/file_base_import.h"

#include <vector>

#include "common/dos_error.h"
#include "processor/core/quiet_file_ops.h"
#include "common/text_reader.h"
#include "common/text_writer.h"
#include "processor/core/activity_log.h"
#include "processor/core/directory_ops.h"
#include "processor/core/screen_layout.h"

namespace dromlex {

namespace {

// The import command spells this name WRK.BBS; under DOS name rules both are the same file.
constexpr const char* kImportList = "wrk.bbs";
constexpr const char* kDescriptionFile = "File_Id.Diz";

// Every item of File_Id.Diz's first kDescriptionLimit characters, or
// nullopt when it cannot be opened. A file whose last line holds only
// blanks without a line end ends there.
std::optional<std::vector<std::string>> description_items(FileSystem& fs) {
  // Declared outside the try blocks so that a failed open and a failed read stay apart: the first
  // gives nullopt, the second keeps what was read.
  std::optional<TextReader> diz;
  try {
    diz = TextReader::open(fs, kDescriptionFile, kDescriptionLimit);
  } catch (const DosError&) {
    return std::nullopt;
  }
  std::vector<std::string> items;
  // A read error ends the list without discarding it. Even with no items the result is not
  // nullopt, so an empty File_Id.Diz does not bring back the TIC's description.
  try {
    while (!diz->at_end()) items.push_back(diz->read_item());
  } catch (const DosError&) {
  }
  return items;
}

void write_entry(Run& run, const std::optional<std::vector<std::string>>& diz) {
  TextWriter list = TextWriter::open(run.fs, kImportList, TextWriter::Mode::write);
  list.write(run.tic.file_name + " ");
  if (diz) {
    std::string description;
    for (const std::string& item : *diz) description += item + " ";
    // The blank added after each item can carry the text past the limit it was read with, so it is
    // cut again. Line breaks inside an item would start a new entry in the list, hence
    // as_one_line.
    list.write(as_one_line(description.substr(0, kDescriptionLimit)));
  } else {
    list.write_line(as_one_line(run.tic.description));
  }
  list.close();
}

void log_import(Run& run, const AreaEntry& area) {
  const std::string entry = "  $$ Importing " + run.tic.file_name + " to your RemoteAccess filebase.";
  // One of the three calls runs, so an import is not logged twice: the bare line below level two,
  // the same line with its details from level two on.
  if (!log_wanted(run.settings.log_level, LogLevel::two)) {
    log_entry(run, LogLevel::one, entry);
  } else if (run.settings.uploaded_by_enabled == "Y") {
    log_entry(run, LogLevel::two, entry,
              {"               Area.......:  " + area.ra_area_number,
               "               Uploaded By:  " + area.uploader});
  } else {
    log_entry(run, LogLevel::two, entry, {"               Area.......:  " + area.ra_area_number});
  }
}

}  // namespace

std::string import_command(const Settings& settings, const AreaEntry& area) {
  std::string command = "rafile import " + area.ra_area_number + " " + area.area_dir + "\\WRK.BBS ";
  if (settings.uploaded_by_enabled == "Y") command += " /U" + area.uploader;
  return command;
}

void write_import_list(Run& run, const AreaEntry& area) {
  // The names used below carry no path, so the area directory has to be current first. It stays
  // current on return; the caller moves on to start_dir.
  enter_directory(run, area.area_dir, run.fs.current_directory());
  std::optional<std::vector<std::string>> diz;
  if (run.diz_found) {
    diz = description_items(run.fs);
    // The items are already in memory, so the file can go before the list is written. The flag is
    // cleared even when the open failed.
    if (diz) delete_quietly(run.fs, kDescriptionFile);
    run.diz_found = false;
  }
  try {
    write_entry(run, diz);
  } catch (const DosError&) {
    delete_quietly(run.fs, kImportList);
    throw;
  }
}

bool import_into_file_base(Run& run, const AreaEntry& area) {
  try {
    write_import_list(run, area);
  } catch (const DosError&) {
    // The failure may have come after the area directory was entered, so this path has to return
    // to start_dir as well.
    enter_directory(run, run.start_dir, run.fs.current_directory());
    log_entry(run, LogLevel::always,
              "  ?? Could not write " + area.area_dir + "\\wrk.bbs; " + run.tic.file_name +
                  " was not imported to your RemoteAccess filebase.");
    return false;
  }
  enter_directory(run, run.start_dir, run.fs.current_directory());
  log_import(run, area);
  run.screen.set_colour(7);
  const bool started = run.shell.run_command(import_command(run.settings, area));
  // -1 marks a command that did not start, so the test for 0 below fails for it too; the log entry
  // then leaves out the errorlevel.
  const int errorlevel = started ? run.shell.errorlevel() : -1;
  // With start_dir current the bare name would point to the wrong directory, so the area path is
  // put in front. This comes before the errorlevel test, so the list goes after a failed import
  // too.
  delete_quietly(run.fs, area.area_dir + "\\" + kImportList);
  draw_banner(run);
  if (errorlevel == 0) return true;
  // The file base locked past the wait, damaged, a full disk: the file is
  // not registered, so nothing may be deleted that the next run needs.
  log_entry(run, LogLevel::always,
            "  ?? Rafile.Exe could not import " + run.tic.file_name + " to your RemoteAccess filebase" +
                (started ? " (errorlevel " + std::to_string(errorlevel) + ")" : "") + "; " + run.tic.file_name +
                " and " + run.tic.tic_name + " stay in the inbound directory.");
  return false;
}

}  // namespace dromlex
