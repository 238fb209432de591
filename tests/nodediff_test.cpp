// End-to-end runs of dromlex over NodeDiff archives, unpacked into the
// NodeDiff directory by each of the three unpackers, then deleted with
// their TIC or placed; a NodeDiff that does not unpack is always placed,
// and one whose directory has no room waits with its TIC.

#include <sys/mount.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "tests/in_process_dromlex.h"
#include "tests/kit/archive_board.h"

namespace dromlex::testing {
namespace {

struct NodeDiffCase {
  const char* archiver;  // nodediff_archiver
  Archiver maker;
  const char* unpacker;  // as logged
  const char* remove;    // nodediff_delete
};

class NodeDiffTest : public ::testing::TestWithParam<NodeDiffCase> {};

// NODEDIFF.A12 unpacks; NODEDIFF.A13 is no archive; PLAIN.TXT follows.
TEST_P(NodeDiffTest, UnpackedThenDeletedOrPlacedAndABrokenOneAlwaysPlaced) {
  const NodeDiffCase& c = GetParam();
  const bool deleting = std::string(c.remove) == "Y";
  ArchiveBoard b;
  b.settings.nodediff_enabled = "Y";
  b.settings.nodediff_archiver = c.archiver;
  b.settings.nodediff_delete = c.remove;
  make_archive(b.board, c.maker, "C:\\IN\\NODEDIFF.A12", {{"NODEDIFF.012", "Week 12 changes\r\n", ""}});
  b.board.write_file("C:\\IN\\NODEDIFF.A13", "garbage that is no archive at all");
  b.board.write_file("C:\\IN\\PLAIN.TXT", "Plain");
  b.add_tic("B0000001.TIC", "NODEDIFF.A12", "Nodediff 12");
  b.add_tic("B0000002.TIC", "NODEDIFF.A13", "Nodediff 13");
  b.add_tic("B0000003.TIC", "PLAIN.TXT", "Plain");
  auto decompressing = [&](const std::string& file) {
    return Lines{"hh:mm:ss  -- Decompressing " + file + " to C:\\ND with " + c.unpacker};
  };
  Lines first = b.opening("B0000001.TIC", "NODEDIFF.A12", "Nodediff 12") + decompressing("NODEDIFF.A12");
  first = first + (deleting ? Lines{"hh:mm:ss  !! Deleting NODEDIFF.A12 and B0000001.TIC"}
                            : ArchiveBoard::not_scanned() + b.placed("NODEDIFF.A12"));
  const Lines second =
      b.opening("B0000002.TIC", "NODEDIFF.A13", "Nodediff 13") + decompressing("NODEDIFF.A13") +
      Lines{"hh:mm:ss  ?? NODEDIFF.A13 could not be decompressed; it is kept and placed in its area."} +
      ArchiveBoard::not_scanned() + b.placed("NODEDIFF.A13");
  const Lines third = b.opening("B0000003.TIC", "PLAIN.TXT", "Plain") + ArchiveBoard::not_scanned() +
                      b.placed("PLAIN.TXT");
  const long bytes =
      b.size_of("NODEDIFF.A13") + b.size_of("PLAIN.TXT") + (deleting ? 0 : b.size_of("NODEDIFF.A12"));
  const int placed = deleting ? 2 : 3;

  EXPECT_EQ(b.run().exit_code, 0);
  EXPECT_EQ(b.log(), b.whole_log(first + second + third, {3, 0, 2, 0, placed, bytes}));
  EXPECT_EQ(b.board.list("C:\\ND"), Lines{"NODEDIFF.012"});
  EXPECT_EQ(b.board.read_file("C:\\ND\\NODEDIFF.012"), "Week 12 changes\r\n");
  Lines inbound = {"B0000002.TIC", "B0000003.TIC", "NODEDIFF.A13", "PLAIN.TXT"};
  if (!deleting) inbound = {"B0000001.TIC", "B0000002.TIC", "B0000003.TIC", "NODEDIFF.A12", "NODEDIFF.A13", "PLAIN.TXT"};
  EXPECT_EQ(b.board.list("C:\\IN"), inbound);
  std::string base = deleting ? "" : "NODEDIFF.A12 Nodediff 12\r\n";
  EXPECT_EQ(b.file_base(), base + "NODEDIFF.A13 Nodediff 13\r\nPLAIN.TXT    Plain\r\n");
}

INSTANTIATE_TEST_SUITE_P(
    EachUnpacker, NodeDiffTest,
    ::testing::Values(NodeDiffCase{"PKUNPAK", Archiver::arc, "Pkunpak.Exe.", "Y"},
                      NodeDiffCase{"PKUNPAK", Archiver::arc, "Pkunpak.Exe.", "N"},
                      NodeDiffCase{"PKUNZIP", Archiver::zip, "Pkunzip.Exe.", "Y"},
                      NodeDiffCase{"PKUNZIP", Archiver::zip, "Pkunzip.Exe.", "N"},
                      NodeDiffCase{"ARJ", Archiver::arj, "Arj.Exe.", "Y"},
                      NodeDiffCase{"ARJ", Archiver::arj, "Arj.Exe.", "N"}),
    [](const ::testing::TestParamInfo<NodeDiffCase>& case_info) {
      return std::string(case_info.param.archiver) + "_delete_" + case_info.param.remove;
    });

// A kept NodeDiff is neither unpacked for nor scanned by the scanner, so
// the log never says that it was scanned clean.
TEST(NodeDiff, KeptNodeDiffIsNotReportedScannedClean) {
  ArchiveBoard b;
  b.settings.virus_scanner = "TBAV";
  b.settings.nodediff_enabled = "Y";
  write_test_signatures(b.board, "C:\\SCAN");
  make_archive(b.board, Archiver::zip, "C:\\IN\\NODEDIFF.ZIP", {{"NODEDIFF.012", "Week 12\r\n", ""}});
  b.add_tic("B0000001.TIC", "NODEDIFF.ZIP", "Nodediff");
  EXPECT_EQ(b.run().exit_code, 0);
  EXPECT_EQ(b.log(), b.whole_log(b.opening("B0000001.TIC", "NODEDIFF.ZIP", "Nodediff") +
                                     Lines{"hh:mm:ss  -- Decompressing NODEDIFF.ZIP to C:\\ND with Pkunzip.Exe."} +
                                     b.placed("NODEDIFF.ZIP"),
                                 {1, 0, 1, 0, 1, b.size_of("NODEDIFF.ZIP")}));
}

// A disabled NodeDiff handling or an unknown unpacker (which the log names)
// make an ordinary file, unpacked into the scratch directory for its
// description when its extension says ZIP. DOS names have no case: a
// lower-case name is a NodeDiff all the same.
TEST(NodeDiff, OrdinaryFilesWhenNotEnabledOrWithoutKnownUnpacker) {
  for (const char* variant : {"disabled", "lower case", "unknown unpacker"}) {
    SCOPED_TRACE(variant);
    const std::string v = variant;
    const bool nodediff = v == "lower case";
    ArchiveBoard b;
    b.settings.nodediff_enabled = v == "disabled" ? "N" : "Y";
    b.settings.nodediff_archiver = v == "unknown unpacker" ? "PKZIP" : "PKUNZIP";
    const std::string file = nodediff ? "nodediff.zip" : "NODEDIFF.ZIP";
    make_archive(b.board, Archiver::zip, "C:\\IN\\" + file, {{"FILE_ID.DIZ", "Diff description", ""}});
    b.add_tic("B0000001.TIC", file, "Tic");
    Lines body = b.opening("B0000001.TIC", file, "Tic");
    if (v == "unknown unpacker") {
      body.push_back("hh:mm:ss  ?? \"PKZIP\" is no NodeDiff decompressor; NODEDIFF.ZIP was not decompressed.");
    }
    if (nodediff) {
      body.push_back("hh:mm:ss  -- Decompressing nodediff.zip to C:\\ND with Pkunzip.Exe.");
    } else {
      body = body + ArchiveBoard::unpacked(file, "Pkunzip.Exe.");
    }
    body = body + ArchiveBoard::not_scanned() + b.placed(file);
    EXPECT_EQ(b.run().exit_code, 0);
    EXPECT_EQ(b.log(), b.whole_log(body, {1, 0, nodediff ? 1 : 0, 0, 1, b.size_of(file)}));
    EXPECT_EQ(b.board.list("C:\\ND"), nodediff ? Lines{"FILE_ID.DIZ"} : Lines{});
  }
}

}  // namespace
}  // namespace dromlex::testing

namespace dromlex::testing {
namespace {

namespace fs = std::filesystem;

// NODEDIFF.A12 (ARJ, to be deleted once unpacked) on a board whose
// NodeDiff directory already holds last week's NODEDIFF.011.
void add_arj_nodediff(ArchiveBoard& b) {
  b.settings.nodediff_enabled = "Y";
  b.settings.nodediff_archiver = "ARJ";
  b.settings.nodediff_delete = "Y";
  b.board.write_file("C:\\ND\\NODEDIFF.011", "Week 11 changes\r\n");
  make_archive(b.board, Archiver::arj, "C:\\IN\\NODEDIFF.A12", {{"NODEDIFF.012", "Week 12 changes\r\n", ""}});
  b.add_tic("B0000001.TIC", "NODEDIFF.A12", "Nodediff 12");
}

const Lines kDecompressing = {"hh:mm:ss  -- Decompressing NODEDIFF.A12 to C:\\ND with Arj.Exe."};
const Lines kWaitsForRoom = {"hh:mm:ss  ?? NODEDIFF.A12 could not be decompressed: the disk of C:\\ND is full.",
                             "               NODEDIFF.A12 and B0000001.TIC stay in the inbound directory."};

// What the next run, with room again, does: unpacks and deletes.
void expect_the_next_run_unpacks(ArchiveBoard& b) {
  fs::remove(b.board.host("C:\\BBS\\RUN.LOG"));
  EXPECT_EQ(b.run().exit_code, 0);
  EXPECT_EQ(b.board.list("C:\\IN"), Lines{});
  EXPECT_EQ(b.board.read_file("C:\\ND\\NODEDIFF.012"), "Week 12 changes\r\n");
  EXPECT_EQ(b.board.read_file("C:\\ND\\NODEDIFF.011"), "Week 11 changes\r\n");
}

// The run waited for `why` (the "??" line and its continuation), with
// `unpacks` unpacking commands run: the NodeDiff and its TIC are in the
// inbound directory, the NodeDiff directory as it was; the next run, as
// nothing is in the way any more, unpacks and deletes it.
void expect_it_waited(ArchiveBoard& b, const Lines& why, int unpacks) {
  EXPECT_EQ(b.log(), b.whole_log(b.opening("B0000001.TIC", "NODEDIFF.A12", "Nodediff 12") + kDecompressing + why,
                                 {1, 0, unpacks, 0, 0, 0}));
  EXPECT_EQ(b.board.list("C:\\IN"), (Lines{"B0000001.TIC", "NODEDIFF.A12"}));
  EXPECT_EQ(b.board.list("C:\\ND"), Lines{"NODEDIFF.011"});
  expect_the_next_run_unpacks(b);
}

// A killed arj leaves the NodeDiff directory as it was: no NodeDiff cut
// short takes the place of last week's. The NodeDiff is neither deleted
// nor placed; the next run unpacks and deletes it.
TEST(NodeDiff, KilledUnpackerLeavesTheNodeDiffDirectoryAsItWas) {
  ArchiveBoard b;
  add_arj_nodediff(b);
  EXPECT_EQ(b.run({{"PATH", path_killing_after_unpacking(b.board, "arj")}}).exit_code, 0);
  expect_it_waited(b,
                   {"hh:mm:ss  ?? NODEDIFF.A12 could not be decompressed: Arj.Exe was interrupted (errorlevel 137).",
                    "               NODEDIFF.A12 and B0000001.TIC stay in the inbound directory."},
                   1);
}

// An unpacker that says all went well but wrote nothing: the NodeDiff
// did not unpack, and is placed rather than deleted, with the line that
// says so.
TEST(NodeDiff, UnpackerThatSaysOkButWritesNothingIsNotTakenAtItsWord) {
  ArchiveBoard b;
  add_arj_nodediff(b);
  TempDir tools;
  tools.write_script("arj", "echo 'Extracting NODEDIFF.012                 OK'\nexit 0");
  const Lines body = b.opening("B0000001.TIC", "NODEDIFF.A12", "Nodediff 12") + kDecompressing +
                     Lines{"hh:mm:ss  ?? NODEDIFF.A12 could not be decompressed; it is kept and placed in its area."} +
                     ArchiveBoard::not_scanned() + b.placed("NODEDIFF.A12");
  EXPECT_EQ(b.run({{"PATH", tools.path() + ":" + b.board.path()}}).exit_code, 0);
  EXPECT_EQ(b.log(), b.whole_log(body, {1, 0, 1, 0, 1, b.size_of("NODEDIFF.A12")}));
  EXPECT_EQ(b.board.list("C:\\ND"), Lines{"NODEDIFF.011"});
  EXPECT_EQ(b.file_base(), "NODEDIFF.A12 Nodediff 12\r\n");
}

// A NodeDiff directory whose disk is full (the seam says no room): nothing
// is unpacked, the NodeDiff waits, and the next run unpacks it.
TEST(NodeDiff, FullNodeDiffDirectoryTheNodeDiffWaits) {
  ArchiveBoard b;
  add_arj_nodediff(b);
  b.board.write_config("C:\\BBS", b.settings, b.areas);
  {
    InProcessDromlex dromlex(b.board, "C:\\BBS");
    dromlex.faults().fail(Fault().of(FileOperation::free_space).within("C:\\ND"));
    EXPECT_EQ(dromlex.run("C:\\BBS\\RUN.LOG"), kExitCompleted);
  }
  expect_it_waited(b, kWaitsForRoom, 0);
}

// A real full disk: a NodeDiff directory of 2 MiB that the unpacking of a
// NodeDiff of 1.5 MiB fills past what it must leave. Nothing cut short is
// kept, and the NodeDiff waits.
TEST(NodeDiff, NodeDiffThatFillsItsDirectoryWaits) {
  ArchiveBoard b;
  add_arj_nodediff(b);
  const std::string nd = b.board.host("C:\\ND");
  if (geteuid() != 0 || mount("tmpfs", nd.c_str(), "tmpfs", 0, "size=2m") != 0) {
    GTEST_SKIP() << "mounting a small tmpfs needs root";
  }
  b.board.write_file("C:\\ND\\NODEDIFF.011", "Week 11 changes\r\n");
  std::string noise;
  for (unsigned x = 1; noise.size() < (3u << 19); x = x * 1103515245 + 12345) noise += static_cast<char>(x >> 23);
  make_archive(b.board, Archiver::arj, "C:\\IN\\NODEDIFF.A12", {{"NODEDIFF.012", noise, ""}});
  const Lines body = b.opening("B0000001.TIC", "NODEDIFF.A12", "Nodediff 12") + kDecompressing + kWaitsForRoom;
  const TestBoard::Result result = b.run();
  const Lines nd_files = b.board.list("C:\\ND");
  umount2(nd.c_str(), MNT_DETACH);
  EXPECT_EQ(result.exit_code, 0);
  EXPECT_EQ(b.log(), b.whole_log(body, {1, 0, 1, 0, 0, 0}));
  EXPECT_EQ(nd_files, Lines{"NODEDIFF.011"});
  EXPECT_EQ(b.board.list("C:\\IN"), (Lines{"B0000001.TIC", "NODEDIFF.A12"}));
}

// Killed runs left the unpacker's hidden work directories in the NodeDiff
// directory, one with a NodeDiff cut short: the next unpacking there
// removes them; what else is there stays.
TEST(NodeDiff, LeftoversOfKilledRunsAreRemoved) {
  ArchiveBoard b;
  add_arj_nodediff(b);
  b.board.write_file("C:\\ND\\.unpack-Ab12Cd\\NODEDIFF.012", "Week 12 cha");
  b.board.make_dirs("C:\\ND\\.unpack-Zz9Yy8");
  b.board.write_file("C:\\ND\\.unpacked-notes", "the sysop's");
  EXPECT_EQ(b.run().exit_code, 0);
  Lines left;
  for (const auto& entry : fs::directory_iterator(b.board.host("C:\\ND"))) left.push_back(entry.path().filename());
  std::sort(left.begin(), left.end());
  EXPECT_EQ(left, (Lines{".unpacked-notes", "NODEDIFF.011", "NODEDIFF.012"}));
  EXPECT_EQ(b.board.read_file("C:\\ND\\NODEDIFF.012"), "Week 12 changes\r\n");
}

}  // namespace
}  // namespace dromlex::testing
