#pragma once
// The board that the archive tests (File_Id.Diz, virus scan, NodeDiff) run
// dromlex on: start directory C:\BBS, inbound C:\IN, unpackers named in
// C:\ARC (empty, so the built-in ones run), scanner directory C:\SCAN,
// NodeDiff directory C:\ND and the area GAMES (file-base area 1) in
// C:\FILES\GAMES; and the log lines of its runs, times masked.

#include <map>
#include <string>
#include <vector>

#include "tests/kit/expected_log.h"
#include "tests/kit/test_archives.h"
#include "tests/kit/test_board.h"

namespace dromlex::testing {

// A file of the inbound directory that a run scans: the unpacker's name as
// logged ("Pkunzip.Exe."; empty for a file that is no archive) and the
// name it gets when it is found infected (empty when it is clean).
struct ScannedFile {
  std::string file;
  std::string unpacker;
  std::string renamed;
};

class ArchiveBoard {
 public:
  ArchiveBoard();

  TestBoard board;
  Settings settings;  // level 2, COPY mode, no scanner, File_Id.Diz on
  std::vector<AreaEntry> areas = {{"GAMES", "1", "", "C:\\FILES\\GAMES"}};

  // A FileMgr TIC C:\IN\`tic` announcing `file` in GAMES.
  void add_tic(const std::string& tic, const std::string& file, const std::string& desc) const;
  // A TIC B0000001.TIC, B0000002.TIC, ... ("Tic of FILE") for each file in
  // turn. Returns the log lines of a run that scans them: opening,
  // unpacking, then the infected report, or the clean one and the placing;
  // `bytes` is set to the size of the placed files.
  Lines add_scanned_tics(const std::vector<ScannedFile>& files, long& bytes) const;
  // The scratch directory C:\IN\WRK as a run killed in the middle of an
  // unpacking leaves it: marked as the run's, holding `files` (names below
  // it, with their contents).
  void leave_scratch_directory(const std::map<std::string, std::string>& files) const;
  // The size of C:\IN\`file`.
  long size_of(const std::string& file) const;

  // Writes DROMLEX.CFG and runs dromlex from C:\BBS with the log
  // C:\BBS\RUN.LOG; checks that no capture file and no scratch directory
  // was left behind.
  TestBoard::Result run(const std::map<std::string, std::string>& env = {}) const;
  // The checks of run() after a run started otherwise (in process).
  void expect_tidy() const;
  // The log, times masked.
  Lines log() const;
  // The file base of area 1 as `rafile list 1` prints it.
  std::string file_base() const;

  // Log lines. The opening of a TIC at level 2: processing line and
  // detail block (the file's size taken from the inbound directory).
  Lines opening(const std::string& tic, const std::string& file, const std::string& desc) const;
  // The mode line of the run's file_mode.
  std::string mode_line() const;
  // "-- Decompressing" and "@@ Searching" of the extraction at level 2.
  static Lines unpacked(const std::string& file, const std::string& unpacker);
  static Lines not_scanned();
  // The scan entry and, for "TBAV" or "FPROT", the clean report.
  Lines scanned_clean(const std::string& file) const;
  // The scan entry and the virus report of `file` announced by `tic`,
  // renamed to `renamed`.
  Lines infected(const std::string& tic, const std::string& file, const std::string& renamed) const;
  // Copying (or moving) into GAMES and the import into area 1.
  Lines placed(const std::string& file) const;
  // The whole log of a run: its opening, `body`, the summary.
  Lines whole_log(const Lines& body, const Totals& totals) const;
};

}  // namespace dromlex::testing
