// End-to-end runs of dromlex whose unpacker is killed by a signal: the real
// unzip, arj or lhasa unpacks the archive, then its process dies by
// SIGKILL, as under the OOM killer or a shutdown. That is a passing fault:
// nothing it wrote is kept, the archive is neither quarantined nor placed,
// file and TIC stay, and the next run takes them as if nothing had
// happened (the NodeDiff case is in nodediff_test.cpp).

#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "tests/kit/archive_board.h"

namespace dromlex::testing {
namespace {

namespace fs = std::filesystem;

struct Killed {
  const char* file;
  Archiver archiver;
  const char* tool;      // on the PATH
  const char* unpacker;  // as logged
  const char* scanner;
};

void PrintTo(const Killed& k, std::ostream* out) { *out << k.file << " " << k.scanner; }

class KilledUnpackerTest : public ::testing::TestWithParam<Killed> {};

TEST_P(KilledUnpackerTest, FileAndTicWaitForTheNextRun) {
  const Killed& k = GetParam();
  ArchiveBoard b;
  b.settings.virus_scanner = k.scanner;
  write_test_signatures(b.board, "C:\\SCAN");
  make_archive(b.board, k.archiver, std::string("C:\\IN\\") + k.file,
               {{"README.TXT", "Read me\r\n", ""}, {"FILE_ID.DIZ", "Its own words\r\n", ""}});
  b.add_tic("B0000001.TIC", k.file, "Tic words");
  const std::string unpacker = k.unpacker;
  const Lines body = b.opening("B0000001.TIC", k.file, "Tic words") +
                     Lines{"hh:mm:ss  -- Decompressing " + std::string(k.file) + " with " + unpacker,
                           "hh:mm:ss  ?? " + std::string(k.file) + " could not be decompressed: " +
                               unpacker.substr(0, unpacker.size() - 1) + " was interrupted (errorlevel 137).",
                           "               " + std::string(k.file) + " and B0000001.TIC stay in the inbound directory."};
  EXPECT_EQ(b.run({{"PATH", path_killing_after_unpacking(b.board, k.tool)}}).exit_code, 0);
  EXPECT_EQ(b.log(), b.whole_log(body, {1, 0, 0, 0, 0, 0}));
  EXPECT_EQ(b.board.list("C:\\IN"), (Lines{k.file, "B0000001.TIC"}));
  EXPECT_EQ(b.board.list("C:\\FILES\\GAMES"), Lines{});

  fs::remove(b.board.host("C:\\BBS\\RUN.LOG"));
  EXPECT_EQ(b.run().exit_code, 0);
  EXPECT_EQ(b.file_base(), std::string(k.file) + std::string(13 - std::string(k.file).size(), ' ') + "Its own words \r\n");
}

INSTANTIATE_TEST_SUITE_P(EachUnpacker, KilledUnpackerTest,
                         ::testing::Values(Killed{"A.ZIP", Archiver::zip, "unzip", "Pkunzip.Exe.", "TBAV"},
                                           Killed{"A.ZIP", Archiver::zip, "unzip", "Pkunzip.Exe.", "NONE"},
                                           Killed{"A.ARJ", Archiver::arj, "arj", "Arj.Exe.", "FPROT"},
                                           Killed{"A.LZH", Archiver::lha, "lhasa", "Lha.Exe.", "TBAV"}),
                         [](const ::testing::TestParamInfo<Killed>& param_info) {
                           return std::string(param_info.param.tool) + "_" + param_info.param.scanner;
                         });

}  // namespace
}  // namespace dromlex::testing
