// End-to-end runs of dromlex whose unpacker is killed by a signal: the real
// unzip, arj or lhasa unpacks the archive, then its process dies by
// SIGKILL, as under the OOM killer or a shutdown. That is a passing fault:
// nothing it wrote is kept, the archive is neither quarantined nor placed,
// file and TIC stay, and the next run takes them as if nothing had
// happened. A NodeDiff directory keeps what it held.

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/kit/archive_board.h"

namespace dromlex::testing {
namespace {

namespace fs = std::filesystem;

// The host path of `tool` on the board's PATH.
std::string installed(const TestBoard& board, const std::string& tool) {
  std::string dirs = board.path();
  for (std::size_t start = 0; start <= dirs.size();) {
    std::size_t end = std::min(dirs.find(':', start), dirs.size());
    const std::string candidate = dirs.substr(start, end - start) + "/" + tool;
    if (access(candidate.c_str(), X_OK) == 0) return candidate;
    start = end + 1;
  }
  ADD_FAILURE() << tool << " is not installed";
  return tool;
}

// A PATH on which `tool` runs the real one, then dies by SIGKILL.
std::map<std::string, std::string> killed_after_unpacking(const ArchiveBoard& b, const std::string& tool,
                                                          const TempDir& dir) {
  dir.write_script(tool, "'" + installed(b.board, tool) + "' \"$@\"\nkill -KILL $$");
  return {{"PATH", dir.path() + ":" + b.board.path()}};
}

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
  TempDir tools;
  EXPECT_EQ(b.run(killed_after_unpacking(b, k.tool, tools)).exit_code, 0);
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

// A killed arj leaves the NodeDiff directory as it was: no NodeDiff cut
// short takes the place of last week's. The NodeDiff is neither deleted
// nor placed; the next run unpacks and deletes it.
TEST(KilledUnpacker, NodeDiffDirectoryKeepsWhatItHeld) {
  ArchiveBoard b;
  b.settings.nodediff_enabled = "Y";
  b.settings.nodediff_archiver = "ARJ";
  b.settings.nodediff_delete = "Y";
  b.board.write_file("C:\\ND\\NODEDIFF.011", "Week 11 changes\r\n");
  make_archive(b.board, Archiver::arj, "C:\\IN\\NODEDIFF.A12", {{"NODEDIFF.012", "Week 12 changes\r\n", ""}});
  b.add_tic("B0000001.TIC", "NODEDIFF.A12", "Nodediff 12");
  const Lines body = b.opening("B0000001.TIC", "NODEDIFF.A12", "Nodediff 12") +
                     Lines{"hh:mm:ss  -- Decompressing NODEDIFF.A12 to C:\\ND with Arj.Exe.",
                           "hh:mm:ss  ?? NODEDIFF.A12 could not be decompressed: Arj.Exe was interrupted (errorlevel 137).",
                           "               NODEDIFF.A12 and B0000001.TIC stay in the inbound directory."};
  TempDir tools;
  EXPECT_EQ(b.run(killed_after_unpacking(b, "arj", tools)).exit_code, 0);
  EXPECT_EQ(b.log(), b.whole_log(body, {1, 0, 1, 0, 0, 0}));
  EXPECT_EQ(b.board.list("C:\\IN"), (Lines{"B0000001.TIC", "NODEDIFF.A12"}));
  EXPECT_EQ(b.board.list("C:\\ND"), Lines{"NODEDIFF.011"});

  EXPECT_EQ(b.run().exit_code, 0);
  EXPECT_EQ(b.board.list("C:\\IN"), Lines{});
  EXPECT_EQ(b.board.list("C:\\ND"), (Lines{"NODEDIFF.011", "NODEDIFF.012"}));
  EXPECT_EQ(b.board.read_file("C:\\ND\\NODEDIFF.012"), "Week 12 changes\r\n");
}

}  // namespace
}  // namespace dromlex::testing
