// End-to-end runs of dromlex over NodeDiff archives, unpacked into the
// NodeDiff directory by each of the three unpackers, then deleted with
// their TIC or placed; a NodeDiff that does not unpack is always placed.

#include <gtest/gtest.h>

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
