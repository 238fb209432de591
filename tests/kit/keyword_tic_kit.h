#pragma once
// What the tests of keyword TICs share: the CRC-32 a TIC's Crc line
// carries, the last run's block of an activity log, and files entered into
// a board's file base beforehand.

#include <string>
#include <string_view>

#include "tests/kit/expected_log.h"
#include "tests/kit/test_board.h"

namespace dromlex::testing {

// The CRC-32 of `bytes` (zlib's) as 8 hexadecimal digits, upper or lower case.
std::string crc32_hex(std::string_view bytes, bool lower_case = false);

// Of a log with its times masked: the lines of the last run after its
// start line, up to (not including) its completion line.
Lines last_run_block(const Lines& masked_log);

// Writes `name` ("old") into `dos_dir` and enters it in file-base area
// `area` of the board directory `bbs_dir` with rafile.
void import_into_file_base(const TestBoard& board, const std::string& bbs_dir, const std::string& dos_dir,
                           const std::string& name, const std::string& area);

}  // namespace dromlex::testing
