// End-to-end runs of dromlex whose unpacker cannot be started: the tool is
// not on the PATH, or the capture file of its command cannot be created. The
// run ends at once with status 1, without its summary, the TIC list deleted,
// the screen saying which unpacker failed.

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/kit/archive_board.h"

namespace dromlex::testing {
namespace {

struct FailureCase {
  const char* name;
  bool nodediff;         // NODEDIFF.A12 with PKUNPAK, else A.ZIP for its File_Id.Diz
  bool capture_blocked;  // the capture file is a directory; else the tool is missing
  const char* screen;    // the failure screen's three lines
};

const char* const kNodeDiffScreen =
    "There was a problem executing Pkunpak.Exe.\n"
    "Please make sure that your decompression program resides in the\n"
    "directory you said it does in Dromlex.Cfg.\n";
const char* const kExtractionScreen =
    "There was a problem executing Pkunzip.Exe.\n"
    "Please make sure that your decompression program resides in the\n"
    "directory your said it does in Dromlex.Cfg.\n";

class UnpackerFailureTest : public ::testing::TestWithParam<FailureCase> {};

// PLAIN.TXT is placed first (its TIC becomes .DIC and stays so, as the run
// does not complete); the archive's TIC then meets the failure.
TEST_P(UnpackerFailureTest, EndsWithoutSummary) {
  const FailureCase& c = GetParam();
  ArchiveBoard b;
  b.settings.nodediff_enabled = "Y";
  b.settings.nodediff_archiver = "PKUNPAK";
  const std::string archive = c.nodediff ? "NODEDIFF.A12" : "A.ZIP";
  make_archive(b.board, c.nodediff ? Archiver::arc : Archiver::zip, "C:\\IN\\" + archive,
               {{"INSIDE.TXT", "inside", ""}});
  b.board.write_file("C:\\IN\\PLAIN.TXT", "Plain");
  b.add_tic("B0000001.TIC", "PLAIN.TXT", "Plain");
  b.add_tic("B0000002.TIC", archive, "Archive");
  std::map<std::string, std::string> env;
  if (c.capture_blocked) {
    // The redirection target: nd.cap in the inbound directory, file.cap in
    // the scratch directory (as a killed run left it, so that it is taken).
    if (c.nodediff) {
      b.board.make_dirs("C:\\IN\\ND.CAP");
    } else {
      b.leave_scratch_directory({{"FILE.CAP\\INSIDE.TXT", "in the way"}});
    }
  } else {
    b.board.make_dirs("C:\\NOTOOLS");
    env["PATH"] = b.board.host("C:\\NOTOOLS");
  }
  const Lines expected =
      start_lines() + Lines{b.mode_line()} +
      b.opening("B0000001.TIC", "PLAIN.TXT", "Plain") + ArchiveBoard::not_scanned() + b.placed("PLAIN.TXT") +
      b.opening("B0000002.TIC", archive, "Archive") +
      (c.nodediff ? Lines{"hh:mm:ss  -- Decompressing NODEDIFF.A12 to C:\\ND with Pkunpak.Exe."}
                  : Lines{"hh:mm:ss  -- Decompressing A.ZIP with Pkunzip.Exe."});

  b.board.write_config("C:\\BBS", b.settings, b.areas);
  TestBoard::Result result = b.board.run("dromlex", {"C:\\BBS\\RUN.LOG"}, "C:\\BBS", env);
  EXPECT_EQ(result.exit_code, 1);
  EXPECT_EQ(b.log(), expected);
  EXPECT_NE(result.err.find(c.screen), std::string::npos) << result.err;
  // The record of the .DIC TICs stays for the next run's completion.
  // The scratch directory, with what was in the way in it, is gone.
  Lines inbound = {archive, "B0000001.DIC", "B0000002.TIC", "DICFILE.DAT", "PLAIN.TXT"};
  if (c.capture_blocked && c.nodediff) inbound.push_back("ND.CAP");
  std::sort(inbound.begin(), inbound.end());
  EXPECT_EQ(b.board.list("C:\\IN"), inbound);
}

INSTANTIATE_TEST_SUITE_P(
    BothSteps, UnpackerFailureTest,
    ::testing::Values(FailureCase{"NodeDiffToolMissing", true, false, kNodeDiffScreen},
                      FailureCase{"NodeDiffCaptureBlocked", true, true, kNodeDiffScreen},
                      FailureCase{"ExtractionToolMissing", false, false, kExtractionScreen},
                      FailureCase{"ExtractionCaptureBlocked", false, true, kExtractionScreen}),
    [](const ::testing::TestParamInfo<FailureCase>& case_info) { return std::string(case_info.param.name); });

}  // namespace
}  // namespace dromlex::testing
