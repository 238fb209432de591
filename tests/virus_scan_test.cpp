// End-to-end runs of dromlex with a virus scanner: ClamAV behind TBSCAN and
// F-PROT with the EICAR signature in the scanner's directory, and scanners
// that exit with a chosen code for every outcome.

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "tests/kit/archive_board.h"

namespace dromlex::testing {
namespace {

const Member kReadme = {"README.TXT", "Read me\r\n", ""};
const Member kDiz = {"FILE_ID.DIZ", "Clean game\r\n", ""};
const Member kEicarMember = {"EICAR.COM", kEicar, ""};

class EicarTest : public ::testing::TestWithParam<const char*> {};

// EICAR in a ZIP, an ARJ, an LZH, a ZIP whose extension is in lower case
// and, under a name no DOS program could give it, in a ZIP again: each reported, renamed, counted, the list rebuilt
// and the rest of the inbound directory still processed. File_Id.Diz is
// off, yet a scanned archive's description is still used.
TEST_P(EicarTest, EveryInfectedArchiveIsRenamedAndTheRestPlaced) {
  ArchiveBoard b;
  b.settings.virus_scanner = GetParam();
  b.settings.import_file_id_diz = "N";
  write_test_signatures(b.board, "C:\\SCAN");
  make_archive(b.board, Archiver::zip, "C:\\IN\\CLEAN.ZIP", {kReadme, kDiz});
  make_archive(b.board, Archiver::zip, "C:\\IN\\VZIP.ZIP", {kDiz, kEicarMember});
  make_archive(b.board, Archiver::arj, "C:\\IN\\VARJ.ARJ", {kReadme, kEicarMember});
  make_archive(b.board, Archiver::lha, "C:\\IN\\VLZH.LZH", {kEicarMember});
  make_archive(b.board, Archiver::zip, "C:\\IN\\VLOW.zip", {kEicarMember});
  b.board.write_file("C:\\IN\\HIDDEN.ZIP", stored_zip({{"a long name for eicar.com", kEicar, ""}}));
  make_archive(b.board, Archiver::arj, "C:\\IN\\LAST.ARJ", {kReadme});
  b.board.write_file("C:\\IN\\PLAIN.TXT", "No archive");
  long bytes = 0;
  const Lines body = b.add_scanned_tics({{"CLEAN.ZIP", "Pkunzip.Exe.", ""},
                                         {"VZIP.ZIP", "Pkunzip.Exe.", "VZIP.VIP"},
                                         {"VARJ.ARJ", "Arj.Exe.", "VARJ.VRJ"},
                                         {"VLZH.LZH", "Lha.Exe.", "VLZH.VZH"},
                                         {"VLOW.zip", "Pkunzip.Exe.", "VLOW.Vip"},
                                         {"HIDDEN.ZIP", "Pkunzip.Exe.", "HIDDEN.VIP"},
                                         {"LAST.ARJ", "Arj.Exe.", ""},
                                         {"PLAIN.TXT", "", ""}},
                                        bytes);
  EXPECT_EQ(b.run().exit_code, 0);
  EXPECT_EQ(b.log(), b.whole_log(body, {8, 0, 0, 5, 3, bytes}));
  EXPECT_EQ(b.board.list("C:\\IN"),
            (Lines{"B0000001.TIC", "B0000002.VIC", "B0000003.VIC", "B0000004.VIC", "B0000005.VIC",
                   "B0000006.VIC", "B0000007.TIC", "B0000008.TIC", "CLEAN.ZIP", "HIDDEN.VIP", "LAST.ARJ",
                   "PLAIN.TXT", "VARJ.VRJ", "VLOW.VIP", "VLZH.VZH", "VZIP.VIP"}));
  EXPECT_EQ(b.file_base(),
            "CLEAN.ZIP    Clean game \r\nLAST.ARJ     Tic of LAST.ARJ\r\nPLAIN.TXT    Tic of PLAIN.TXT\r\n");
}

INSTANTIATE_TEST_SUITE_P(BothScanners, EicarTest, ::testing::Values("TBAV", "FPROT"));

// An infected TIC whose .VIC name is taken cannot be renamed: it stays, the
// run goes on with the next TIC instead of offering it again and again, and
// the log says so in place of claiming the rename.
TEST(VirusScan, InfectedTicThatCannotBeRenamedIsNotOfferedAgain) {
  ArchiveBoard b;
  b.settings.virus_scanner = "TBAV";
  write_test_signatures(b.board, "C:\\SCAN");
  make_archive(b.board, Archiver::zip, "C:\\IN\\VZIP.ZIP", {kEicarMember});
  b.board.write_file("C:\\IN\\B0000001.VIC", "an earlier infected TIC");
  b.add_tic("B0000001.TIC", "VZIP.ZIP", "Infected");
  const Lines opening = b.opening("B0000001.TIC", "VZIP.ZIP", "Infected");
  EXPECT_EQ(b.run().exit_code, 0);
  EXPECT_EQ(b.log(), b.whole_log(opening +
                                     ArchiveBoard::unpacked("VZIP.ZIP", "Pkunzip.Exe.") +
                                     Lines{b.infected("B0000001.TIC", "VZIP.ZIP", "VZIP.VIP")[0],
                                           b.infected("B0000001.TIC", "VZIP.ZIP", "VZIP.VIP")[1],
                                           "                     COULD NOT RENAME B0000001.TIC TO B0000001.VIC; "
                                           "IT STAYS AS IT IS.",
                                           "                     RENAMED VZIP.ZIP TO VZIP.VIP."},
                                 {1, 0, 0, 1, 0, 0}));
  EXPECT_EQ(b.board.list("C:\\IN"), (Lines{"B0000001.TIC", "B0000001.VIC", "VZIP.VIP"}));
}

// What a scanner's exit code comes to: "clean", "virus", or the failure's
// log lines after the scan entry.
struct ExitCase {
  const char* scanner;
  int exit_code;
  Lines failure;  // empty: clean, {"virus"}: infected
};

// The first screen line of each failure, as the run's screen transcript
// (standard error, no terminal) shows it.
std::string failure_screen(const Lines& failure) {
  const std::string& entry = failure.front();
  if (entry.find("critical") != std::string::npos) {
    return "                Your virus scanner reported a critical error!!\n"
           "       This usually means your scanner couldn't find an important file.\n"
           "             Please refer to scanner's documentation to correct..\n";
  }
  if (entry.find("self-check") != std::string::npos) {
    return "        Your virus scanner reported that it failed its own self-check!\n"
           "       This means that your copy is bad and -could- be virus infected!!\n";
  }
  return "           F-Prot.Exe reported there was not enough memory to run..\n";
}

const Lines kClean = {};
const Lines kVirus = {"virus"};
// A scanner failure's entry, its reason and the halt.
Lines halted(const std::string& entry, const std::string& reason) {
  return {"hh:mm:ss  ?? " + entry, "               " + reason, "                 Execution halted."};
}
const std::string kCritical = "This usually means the scanner couldn't find a needed file.";
const std::string kInfected = "The scanner may even be virus infected!";
const Lines kTbscanCritical = halted("TBScan.Exe reported a critical error! ", kCritical);
const Lines kFprotCritical = halted("F-Prot.Exe reported a critical error! ", kCritical);
const Lines kTbscanSelfCheck = halted("TBScan.exe failed its own self-check!", kInfected);
const Lines kFprotSelfCheck = halted("F-Prot.Exe failed its own self-check!", kInfected);
const Lines kFprotMemory = {"hh:mm:ss  ?? F-Prot.Exe reported there was not enough memory to run.",
                            "               Execution halted."};

class ScannerExitTest : public ::testing::TestWithParam<ExitCase> {};

// Two archives, A.ZIP with a File_Id.Diz and B.ZIP, scanned by a scanner
// that always exits with the case's code.
TEST_P(ScannerExitTest, ExitCodeReachesItsOutcome) {
  const ExitCase& c = GetParam();
  ArchiveBoard b;
  b.settings.virus_scanner = c.scanner;
  write_scanner_exiting_with(b.board, "C:\\SCAN", c.exit_code);
  make_archive(b.board, Archiver::zip, "C:\\IN\\A.ZIP", {kReadme, {"FILE_ID.DIZ", "From A", ""}});
  make_archive(b.board, Archiver::zip, "C:\\IN\\B.ZIP", {kReadme});
  b.add_tic("B0000001.TIC", "A.ZIP", "Tic of A");
  b.add_tic("B0000002.TIC", "B.ZIP", "Tic of B");
  const Lines a = b.opening("B0000001.TIC", "A.ZIP", "Tic of A") + ArchiveBoard::unpacked("A.ZIP", "Pkunzip.Exe.");
  const Lines b_opening =
      b.opening("B0000002.TIC", "B.ZIP", "Tic of B") + ArchiveBoard::unpacked("B.ZIP", "Pkunzip.Exe.");
  const long bytes = b.size_of("A.ZIP") + b.size_of("B.ZIP");
  TestBoard::Result result = b.run();
  if (c.failure == kClean) {
    EXPECT_EQ(result.exit_code, 0);
    EXPECT_EQ(b.log(), b.whole_log(a + b.scanned_clean("A.ZIP") + b.placed("A.ZIP") + b_opening +
                                       b.scanned_clean("B.ZIP") + b.placed("B.ZIP"),
                                   {2, 0, 0, 0, 2, bytes}));
    EXPECT_EQ(b.file_base(), "A.ZIP        From A \r\nB.ZIP        Tic of B\r\n");
  } else if (c.failure == kVirus) {
    EXPECT_EQ(result.exit_code, 0);
    EXPECT_EQ(b.log(), b.whole_log(a + b.infected("B0000001.TIC", "A.ZIP", "A.VIP") + b_opening +
                                       b.infected("B0000002.TIC", "B.ZIP", "B.VIP"),
                                   {2, 0, 0, 2, 0, 0}));
    EXPECT_EQ(b.board.list("C:\\IN"), (Lines{"A.VIP", "B.VIP", "B0000001.VIC", "B0000002.VIC"}));
  } else {
    // Halted: the TIC and its file stay for the next run, the rest is not
    // processed, the TIC list and the waiting description are gone.
    EXPECT_EQ(result.exit_code, 1);
    const Lines scan = {b.scanned_clean("A.ZIP")[0]};
    EXPECT_EQ(b.log(), b.whole_log(a + scan + c.failure, {1, 0, 0, 0, 0, 0}));
    EXPECT_NE(result.err.find(failure_screen(c.failure)), std::string::npos) << result.err;
    EXPECT_EQ(b.board.list("C:\\IN"), (Lines{"A.ZIP", "B.ZIP", "B0000001.TIC", "B0000002.TIC"}));
    EXPECT_EQ(b.file_base(), "");
  }
}

INSTANTIATE_TEST_SUITE_P(
    EveryOutcome, ScannerExitTest,
    ::testing::Values(ExitCase{"TBAV", 0, kClean}, ExitCase{"TBAV", 1, kClean},
                      ExitCase{"TBAV", 2, kTbscanCritical}, ExitCase{"TBAV", 3, kTbscanCritical},
                      ExitCase{"TBAV", 4, kVirus}, ExitCase{"TBAV", 254, kVirus},
                      ExitCase{"TBAV", 255, kTbscanSelfCheck}, ExitCase{"FPROT", 0, kClean},
                      ExitCase{"FPROT", 1, kFprotCritical}, ExitCase{"FPROT", 2, kFprotSelfCheck},
                      ExitCase{"FPROT", 3, kVirus}, ExitCase{"FPROT", 4, kVirus}, ExitCase{"FPROT", 5, kClean},
                      ExitCase{"FPROT", 6, kClean}, ExitCase{"FPROT", 7, kFprotMemory},
                      ExitCase{"FPROT", 99, kFprotMemory}),
    [](const ::testing::TestParamInfo<ExitCase>& case_info) {
      return std::string(case_info.param.scanner) + "_" + std::to_string(case_info.param.exit_code);
    });

// A file that grows between its size step and its copy (a mailer still
// writing it; here while it is scanned) is not placed: file and TIC stay,
// and the next run, when the file no longer changes, places it whole.
TEST(VirusScan, FileThatChangesBeforeItsCopyIsNotPlaced) {
  ArchiveBoard b;
  b.settings.virus_scanner = "TBAV";
  b.settings.log_level = "0";
  make_archive(b.board, Archiver::zip, "C:\\IN\\A.ZIP", {kReadme});
  for (const char* name : {"tbscan", "f-prot"}) {
    b.board.write_file(std::string("C:\\SCAN\\") + name,
                       "#!/bin/sh\necho more >>'" + b.board.host("C:\\IN\\A.ZIP") + "'\nexit 0\n");
    chmod(b.board.host(std::string("C:\\SCAN\\") + name).c_str(), 0755);
  }
  b.add_tic("B0000001.TIC", "A.ZIP", "Tic of A");
  EXPECT_EQ(b.run().exit_code, 0);
  EXPECT_EQ(b.log(), b.whole_log({"hh:mm:ss  ?? A.ZIP changed while it was being processed; A.ZIP and "
                                  "B0000001.TIC stay in the inbound directory."},
                                 {1, 0, 0, 0, 0, 0}));
  EXPECT_EQ(b.board.list("C:\\IN"), (Lines{"A.ZIP", "B0000001.TIC"}));
  EXPECT_EQ(b.board.list("C:\\FILES\\GAMES"), Lines{});
  write_scanner_exiting_with(b.board, "C:\\SCAN", 0);
  EXPECT_EQ(b.run().exit_code, 0);
  EXPECT_EQ(b.board.read_file("C:\\FILES\\GAMES\\A.ZIP"), b.board.read_file("C:\\IN\\A.ZIP"));
  EXPECT_EQ(b.file_base(), "A.ZIP        Tic of A\r\n");
}

// Archives the unpacker cannot open (encrypted, a ZIP named .ARJ, cut
// short) were not scanned whole: with a scanner set each is kept out of the
// areas like an infected one, with its own line, and counted with them; a
// sound archive after them is placed.
TEST(VirusScan, ArchivesThatCannotBeUnpackedAreKeptOutOfTheAreas) {
  ArchiveBoard b;
  b.settings.virus_scanner = "TBAV";
  write_test_signatures(b.board, "C:\\SCAN");
  make_archive(b.board, Archiver::zip, "C:\\IN\\GOOD.ZIP", {kReadme});
  const std::string good = b.board.read_file("C:\\IN\\GOOD.ZIP");
  b.board.write_file("C:\\IN\\README.TXT", kReadme.contents);
  const std::string zip = "cd '" + b.board.host("C:\\IN") + "' && zip -q -P secret LOCKED.ZIP README.TXT";
  ASSERT_EQ(std::system(zip.c_str()), 0);
  std::filesystem::remove(b.board.host("C:\\IN\\README.TXT"));
  b.board.write_file("C:\\IN\\ZIPAS.ARJ", good);
  b.board.write_file("C:\\IN\\CUT.ZIP", good.substr(0, good.size() / 2));
  const Lines files = {"LOCKED.ZIP", "ZIPAS.ARJ", "CUT.ZIP", "GOOD.ZIP"};
  const Lines renamed = {"LOCKED.VIP", "ZIPAS.VRJ", "CUT.VIP", ""};
  const Lines unpacker = {"Pkunzip.Exe.", "Arj.Exe.", "Pkunzip.Exe.", "Pkunzip.Exe."};
  Lines body;
  for (std::size_t i = 0; i < files.size(); ++i) {
    const std::string tic = "B000000" + std::to_string(i + 1) + ".TIC";
    b.add_tic(tic, files[i], "Tic of " + files[i]);
    body = body + b.opening(tic, files[i], "Tic of " + files[i]) + ArchiveBoard::unpacked(files[i], unpacker[i]);
    if (renamed[i].empty()) {
      body = body + b.scanned_clean(files[i]) + b.placed(files[i]);
      continue;
    }
    body = body + Lines{b.scanned_clean(files[i])[0],
                        "hh:mm:ss  ?? " + files[i] +
                            " could not be decompressed for the virus scan; it is kept out of your file areas.",
                        "                     RENAMED " + tic + " TO " + tic.substr(0, 8) + ".VIC.",
                        "                     RENAMED " + files[i] + " TO " + renamed[i] + "."};
  }
  EXPECT_EQ(b.run().exit_code, 0);
  EXPECT_EQ(b.log(), b.whole_log(body, {4, 0, 0, 3, 1, b.size_of("GOOD.ZIP")}));
  EXPECT_EQ(b.board.list("C:\\IN"), (Lines{"B0000001.VIC", "B0000002.VIC", "B0000003.VIC", "B0000004.TIC",
                                           "CUT.VIP", "GOOD.ZIP", "LOCKED.VIP", "ZIPAS.VRJ"}));
  EXPECT_EQ(b.board.list("C:\\FILES\\GAMES"), Lines{"GOOD.ZIP"});
  EXPECT_EQ(b.file_base(), "GOOD.ZIP     Tic of GOOD.ZIP\r\n");
}

}  // namespace
}  // namespace dromlex::testing
