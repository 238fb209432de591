#pragma once
// Archives and scanners for the end-to-end tests, made at test time on a
// TestBoard: ZIP, ARJ (also named .SDN), ARC and LZH archives by the real
// archivers, the ClamAV test signature database, and scanners that exit
// with a chosen code. Archives with members that no archiver writes (links
// that a ZIP or LZH carries, hostile ZIP and ARC names) come from
// archive_writer.h.

#include <string>
#include <string_view>
#include <vector>

#include "tests/kit/archive_writer.h"
#include "tests/kit/test_board.h"

namespace dromlex::testing {

// The EICAR anti-virus test string (68 bytes).
extern const char* const kEicar;

enum class Archiver {
  zip,  // zip -q -X
  arj,  // arj a (whatever the archive's extension, so also an SDN)
  arc,  // arc a
  lha,  // jlha a (Debian's jlha-utils): -lh5- members, or -lh0- where that is smaller
};

// Builds `dos_archive` with the real archiver from `members` (regular files
// only; a name may hold a directory), written first into a fresh directory
// of the board outside it.
void make_archive(const TestBoard& board, Archiver archiver, std::string_view dos_archive,
                  const std::vector<Member>& members);

// The bytes of the archive that make_archive makes, built on a board of its
// own: for tests that write the same archive on many boards.
std::string archive_bytes(Archiver archiver, const std::vector<Member>& members);

// Writes the one-line ClamAV database that knows the EICAR string into the
// scanner directory `dos_dir`.
void write_test_signatures(const TestBoard& board, std::string_view dos_dir);

// A directory for PATH that holds the unpackers (links to unzip, arj,
// lhasa, arc) and nothing else: no ClamAV program. Made below the board's
// root, off its drives.
std::string unpackers_only_path(const TestBoard& board);

// A PATH (the board's own after it) on which `tool` (unzip, arj, lhasa)
// runs the real one and then dies by SIGKILL, as an unpacker killed by
// the OOM killer or a shutdown would; its directory is made below the
// board's root, off its drives.
std::string path_killing_after_unpacking(const TestBoard& board, const std::string& tool);

// Makes `dos_dir` a scanner directory whose tbscan and f-prot are host
// scripts that exit with `exit_code`.
void write_scanner_exiting_with(const TestBoard& board, std::string_view dos_dir, int exit_code);

}  // namespace dromlex::testing
