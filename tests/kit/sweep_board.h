#pragma once
// The board the kill sweeps kill runs on, and what a board holds after its
// runs. The board has a TIC of every kind: archives (ZIP, ARJ, LZH) with
// and without a File_Id.Diz, a plain file, Replaces by name and by pattern
// (the file base already holds the releases they replace), a file that
// never arrived (.BIC), an area that is not configured (.BAD), a TIC that
// cannot be read (.BAD), an infected archive (.VIC, scanned with ClamAV), a
// NodeDiff (unpacked; in COPY mode archive and TIC are deleted then, in
// DELETE mode it is placed like any file), a keyword TIC with a lower-case
// name and LF line ends, and an area without a file-base number; after the
// last TIC the external utility writes a FILES.BBS with rafile. Start
// directory C:\BBS, inbound C:\IN, log C:\LOGS\RUN.LOG.

#include <cstdint>
#include <map>
#include <string>

#include "tests/kit/test_board.h"

namespace dromlex::testing {

// How the sweep board's archives are scanned: by the built-in TBSCAN (ClamAV
// in process), or by a host program TBSCAN in the scanner directory that
// runs clamscan, so that the scanner is a process of the run's tree.
enum class SweepScanner { built_in, clamscan };

// Fills `board` for a run in `file_mode` ("COPY" or "DELETE").
void make_sweep_board(const TestBoard& board, const std::string& file_mode,
                      SweepScanner scanner = SweepScanner::built_in);

// The activity log of the sweep board's runs.
inline constexpr const char* kSweepLog = "C:\\LOGS\\RUN.LOG";

// What a board holds, the logs aside: every entry below its drive C with
// its size and a CRC of its content (hidden names, links and directories
// included, so that a leftover of any kind shows), and the file base's
// tables row by row (an entry's date aside, which is the file's own).
struct BoardState {
  std::map<std::string, std::string> entries;  // relative path -> "size crc" / "dir" / "link"
  std::string file_base;
  std::string integrity;  // SQLite's integrity_check of FILEBASE.DB: "ok"
  bool operator==(const BoardState&) const = default;
};

BoardState state_of(const TestBoard& board);

// What differs between `expected` and `found`, one line each; empty when
// nothing does.
std::string differences(const BoardState& expected, const BoardState& found);

}  // namespace dromlex::testing
