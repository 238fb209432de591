/*
 * Sets up a board with one games area for archive tests and builds the log lines a run should
 * give. A test adjusts settings, adds TICs, calls run and compares log() with whole_log, whose
 * body it joins from opening, unpacked, scanned_clean and placed. The expected lines follow the
 * current settings, so these must not change between the run and the comparison.
 */
#include "tests/archive_board.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "common/number_format.h"

namespace dromlex::testing {

// Takes the left side by value, so a chain of + extends a copy and leaves the operands alone.
Lines operator+(Lines a, const Lines& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// The literals put no blank of their own around some numbers ("Totaling", "bytes."), so the
// spacing there is what format_number gives.
Lines summary(const Totals& t) {
  return {"hh:mm:ss  !! Process Successfully Completed.",
          "                 Number of Tics Processed....: " + format_number(static_cast<float>(t.processed)),
          "                 Bad Tics Processed..........: " + format_number(static_cast<float>(t.bad)),
          "                 NodeDiffs Processed.........: " + format_number(static_cast<float>(t.nodediffs)),
          "                 Tics Reported Virus Infected: " + format_number(static_cast<float>(t.viruses)),
          "                " + format_number(static_cast<float>(t.placed)) + "File(s) Moved/Copied, Totaling" +
              format_number(static_cast<float>(t.bytes)) + "bytes.",
          " ",
          " "};
}

ArchiveBoard::ArchiveBoard() : settings(basic_settings()) {
  settings.import_file_id_diz = "Y";
  settings.scanner_path = "C:\\SCAN";
  settings.nodediff_dir = "C:\\ND";
  settings.nodediff_archiver = "PKUNZIP";
  settings.nodediff_delete = "N";
  // Includes the directories that the settings above name, and the one that placed() expects files
  // to go to.
  for (const char* dir : {"C:\\BBS", "C:\\IN", "C:\\ARC", "C:\\SCAN", "C:\\ND", "C:\\FILES\\GAMES"}) {
    board.make_dirs(dir);
  }
}

// Writes the TIC only, in FileMgr order: after "Crc" one item (Origin) is ignored before From. The
// name must not begin with T or A, which would choose another layout. The announced file has to be
// put there separately.
void ArchiveBoard::add_tic(const std::string& tic, const std::string& file, const std::string& desc) const {
  board.write_lines("C:\\IN\\" + tic, {"File " + file, "Desc " + desc, "Area GAMES", "Crc 1A2B3C4D",
                                       "Origin 2:2/0", "From 2:2/0",
                                       "Path 2:2/0 1703246400 Fri Dec 22 12:00:00 2023 UTC"});
}

// Throws when the file isn't in the inbound directory.
long ArchiveBoard::size_of(const std::string& file) const {
  return static_cast<long>(std::filesystem::file_size(board.host("C:\\IN\\" + file)));
}

TestBoard::Result ArchiveBoard::run(const std::map<std::string, std::string>& env) const {
  // Written anew for each run, so changes a test made to settings or areas take effect.
  board.write_config("C:\\BBS", settings, areas);
  TestBoard::Result result = board.run("dromlex", {"C:\\BBS\\RUN.LOG"}, "C:\\BBS", env);
  // Checked after every run, whatever its result: no capture files and no scratch directory may be
  // left behind.
  EXPECT_EQ(board.capture_files(), Lines{});
  EXPECT_FALSE(std::filesystem::is_directory(board.host("C:\\IN\\WRK")));
  return result;
}

// Masked times let the expected lines use the fixed text "hh:mm:ss".
Lines ArchiveBoard::log() const { return mask_times(board.read_lines("C:\\BBS\\RUN.LOG")); }

std::string ArchiveBoard::file_base() const { return board.run("rafile", {"list", "1"}, "C:\\BBS").out; }

// Reads the size from the inbound directory when called, so build these lines while the file is
// still there; in DELETE mode that means before the run.
Lines ArchiveBoard::opening(const std::string& tic, const std::string& file, const std::string& desc) const {
  return {"hh:mm:ss  ** Processing " + tic + " (Filemgr GAMMA/0.31)",
          "              File:  " + file,
          "              Size: " + format_number(static_cast<float>(size_of(file))),
          "              Desc:  " + desc,
          "              From:  2:2/0"};
}

std::string ArchiveBoard::mode_line() const {
  return settings.file_mode == "DELETE"
             ? "hh:mm:ss  !! DELETE MODE: Files and .TICs are deleted after processing."
             : "hh:mm:ss  !! COPY MODE: Files/.TICs stay in inbound directory after processing.";
}

Lines ArchiveBoard::unpacked(const std::string& file, const std::string& unpacker) {
  return {"hh:mm:ss  -- Decompressing " + file + " with " + unpacker,
          "hh:mm:ss  @@ Searching " + file + " for File_Id.Diz."};
}

Lines ArchiveBoard::not_scanned() { return {"hh:mm:ss  !! Processed files are -not- being scanned for viruses!"}; }

Lines ArchiveBoard::scanned_clean(const std::string& file) const {
  // Any setting other than "TBAV" expects the F-Prot wording.
  const bool tbav = settings.virus_scanner == "TBAV";
  return {"hh:mm:ss  $$ Performing virus scan on contents of " + file + " with " +
              (tbav ? "TBScan.Exe." : "F-Prot.Exe."),
          std::string("hh:mm:ss        ") + (tbav ? "TBScan.Exe " : "F-Prot.Exe ") +
              "reported no viruses found and no errors occurred."};
}

Lines ArchiveBoard::placed(const std::string& file) const {
  const char* verb = settings.file_mode == "DELETE" ? "Moving " : "Copying ";
  return {"hh:mm:ss  %% " + std::string(verb) + file + " to C:\\FILES\\GAMES.",
          "hh:mm:ss  $$ Importing " + file + " to your RemoteAccess filebase.",
          "               Area.......:  1"};
}

// The totals aren't derived from the body; the test has to state counts that agree with it.
Lines ArchiveBoard::whole_log(const Lines& body, const Totals& totals) const {
  return Lines{"mm-dd-yy", "~~~~~~~~", "hh:mm:ss  >> Dromlex Firing up.", mode_line()} + body + summary(totals);
}

}  // namespace dromlex::testing
