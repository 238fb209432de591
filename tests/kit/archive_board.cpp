/*
 * Sets up a board for dromlex, runs it there and builds the log lines expected of that run. A test
 * adjusts the settings, puts files and their TICs into the inbound directory, collects the
 * expected lines, then calls run() and compares log() with whole_log(). The expected lines follow
 * the same settings that run() writes out, so those must be settled first. Sizes are read from the
 * inbound directory, so lines that hold them must be built before a run moves the files away.
 */
#include "tests/kit/archive_board.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "dos/fs/scratch_mark.h"

namespace dromlex::testing {

ArchiveBoard::ArchiveBoard() : settings(basic_settings()) {
  settings.import_file_id_diz = "Y";
  settings.scanner_path = "C:\\SCAN";
  settings.nodediff_dir = "C:\\ND";
  settings.nodediff_archiver = "PKUNZIP";
  settings.nodediff_delete = "N";
  for (const char* dir : {"C:\\BBS", "C:\\IN", "C:\\ARC", "C:\\SCAN", "C:\\ND", "C:\\FILES\\GAMES"}) {
    board.make_dirs(dir);
  }
}

// Writes only the TIC; the caller puts the file itself into C:\IN. The Crc line is the same for
// whatever file is named.
void ArchiveBoard::add_tic(const std::string& tic, const std::string& file, const std::string& desc) const {
  board.write_lines("C:\\IN\\" + tic, {"File " + file, "Desc " + desc, "Area GAMES", "Crc 1A2B3C4D",
                                       "Origin 2:2/0", "From 2:2/0",
                                       "Path 2:2/0 1703246400 Fri Dec 22 12:00:00 2023 UTC"});
}

Lines ArchiveBoard::add_scanned_tics(const std::vector<ScannedFile>& files, long& bytes) const {
  Lines body;
  bytes = 0;
  for (std::size_t i = 0; i < files.size(); ++i) {
    const ScannedFile& f = files[i];
    // One digit is appended, so the base name keeps its eight characters for up to nine files;
    // infected() relies on that length.
    const std::string tic = "B000000" + std::to_string(i + 1) + ".TIC";
    add_tic(tic, f.file, "Tic of " + f.file);
    body = body + opening(tic, f.file, "Tic of " + f.file);
    if (!f.unpacker.empty()) body = body + unpacked(f.file, f.unpacker);
    // An infected file is renamed instead of placed, so it gets no clean report or placing lines
    // and adds nothing to the bytes.
    if (!f.renamed.empty()) {
      body = body + infected(tic, f.file, f.renamed);
      continue;
    }
    if (!f.unpacker.empty()) body = body + scanned_clean(f.file);
    body = body + placed(f.file);
    bytes += size_of(f.file);
  }
  return body;
}

void ArchiveBoard::leave_scratch_directory(const std::map<std::string, std::string>& files) const {
  board.write_file(std::string("C:\\IN\\WRK\\") + kScratchMarkName, "");
  for (const auto& [name, contents] : files) board.write_file("C:\\IN\\WRK\\" + name, contents);
}

// Throws std::filesystem::filesystem_error when the file is not in the inbound directory.
long ArchiveBoard::size_of(const std::string& file) const {
  return static_cast<long>(std::filesystem::file_size(board.host("C:\\IN\\" + file)));
}

TestBoard::Result ArchiveBoard::run(const std::map<std::string, std::string>& env) const {
  // Written anew before each run, so changes to settings or areas between two runs take effect.
  board.write_config("C:\\BBS", settings, areas);
  TestBoard::Result result = board.run("dromlex", {"C:\\BBS\\RUN.LOG"}, "C:\\BBS", env);
  expect_tidy();
  return result;
}

void ArchiveBoard::expect_tidy() const {
  EXPECT_EQ(board.capture_files(), Lines{});
  EXPECT_FALSE(std::filesystem::is_directory(board.host("C:\\IN\\WRK")));
}

Lines ArchiveBoard::log() const { return mask_times(board.read_lines("C:\\BBS\\RUN.LOG")); }

std::string ArchiveBoard::file_base() const { return board.run("rafile", {"list", "1"}, "C:\\BBS").out; }

Lines ArchiveBoard::opening(const std::string& tic, const std::string& file, const std::string& desc) const {
  return tic_opening(tic, file, size_of(file), desc);
}

std::string ArchiveBoard::mode_line() const {
  // The qualifier is needed: inside the class the plain name finds this member, which hides the
  // free function.
  return testing::mode_line(settings.file_mode);
}

Lines ArchiveBoard::unpacked(const std::string& file, const std::string& unpacker) {
  return {"hh:mm:ss  -- Decompressing " + file + " with " + unpacker,
          "hh:mm:ss  @@ Searching " + file + " for File_Id.Diz."};
}

Lines ArchiveBoard::not_scanned() { return {not_scanned_line()}; }

Lines ArchiveBoard::scanned_clean(const std::string& file) const {
  // Whatever is not "TBAV" gets the F-Prot wording, so call this only with a scanner set.
  const bool tbav = settings.virus_scanner == "TBAV";
  return {"hh:mm:ss  $$ Performing virus scan on contents of " + file + " with " +
              (tbav ? "TBScan.Exe." : "F-Prot.Exe."),
          std::string("hh:mm:ss        ") + (tbav ? "TBScan.Exe " : "F-Prot.Exe ") +
              "reported no viruses found and no errors occurred."};
}

Lines ArchiveBoard::infected(const std::string& tic, const std::string& file, const std::string& renamed) const {
  const bool tbav = settings.virus_scanner == "TBAV";
  return {"hh:mm:ss  $$ Performing virus scan on contents of " + file + " with " +
              (tbav ? "TBScan.Exe." : "F-Prot.Exe."),
          "hh:mm:ss !!!    " + std::string(tbav ? "TBSCAN.EXE" : "F-PROT.EXE") + " REPORTED " + file +
              " WAS INFECTED WITH A VIRUS!!",
          "                     RENAMED " + tic + " TO " + tic.substr(0, 8) + ".VIC.",
          "                     RENAMED " + file + " TO " + renamed + "."};
}

// Directory and area number are fixed text, so these lines fit only the default GAMES area.
Lines ArchiveBoard::placed(const std::string& file) const {
  const char* verb = settings.file_mode == "DELETE" ? "Moving " : "Copying ";
  return {"hh:mm:ss  %% " + std::string(verb) + file + " to C:\\FILES\\GAMES.",
          "hh:mm:ss  $$ Importing " + file + " to your RemoteAccess filebase.",
          "               Area.......:  1"};
}

Lines ArchiveBoard::whole_log(const Lines& body, const Totals& totals) const {
  return testing::whole_log(settings.file_mode, body, totals);
}

}  // namespace dromlex::testing
