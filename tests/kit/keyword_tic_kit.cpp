/*
 * Supplies checksums, log excerpts and file-base entries to the keyword TIC tests.
 * last_run_block() compares whole lines, so its log must have gone through mask_times() first.
 */
#include "tests/kit/keyword_tic_kit.h"

#include <zlib.h>

#include <cstdio>
#include <filesystem>

#include <gtest/gtest.h>

namespace dromlex::testing {

std::string crc32_hex(std::string_view bytes, bool lower_case) {
  const uLong crc = crc32(0L, reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uInt>(bytes.size()));
  // Eight digits and the terminating null. The format pads with zeros, so 0x1A2B gives "00001A2B".
  char text[9];
  std::snprintf(text, sizeof text, lower_case ? "%08lx" : "%08lX", crc);
  return text;
}

Lines last_run_block(const Lines& masked_log) {
  std::size_t start = masked_log.size();
  while (start > 0 && masked_log[start - 1] != "hh:mm:ss  >> Dromlex Firing up.") --start;
  std::size_t end = start;
  while (end < masked_log.size() && masked_log[end] != "hh:mm:ss  !! Process Successfully Completed.") ++end;
  return Lines(masked_log.begin() + static_cast<long>(start), masked_log.begin() + static_cast<long>(end));
}

void import_into_file_base(const TestBoard& board, const std::string& bbs_dir, const std::string& dos_dir,
                           const std::string& name, const std::string& area) {
  board.write_file(dos_dir + "\\" + name, "old");
  board.write_lines(dos_dir + "\\WRK.BBS", {name + " Old release"});
  EXPECT_EQ(board.run("rafile", {"import", area, dos_dir + "\\WRK.BBS"}, bbs_dir).exit_code, 0);
  // The listing was needed only for the import, and the tests should not find it among the files.
  std::filesystem::remove(board.host(dos_dir + "\\WRK.BBS"));
}

}  // namespace dromlex::testing
