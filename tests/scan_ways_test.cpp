// End-to-end runs of dromlex whose built-in TBSCAN and F-PROT scan each way
// the scan engine knows (a clamd the test starts on a socket of its own,
// libclamav in process, clamscan per archive), and the scans that did not
// happen: each a critical error that halts the run with the TIC and its
// file left in the inbound directory, never a clean report.

#include <signal.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <sstream>
#include <tuple>

#include "dos/programs/scan_testing.h"
#include "processor/run/screen_transcript.h"
#include "tests/in_process_dromlex.h"
#include "tests/kit/archive_board.h"
#include "tests/kit/clamd_server.h"

namespace dromlex::testing {
namespace {

const Member kReadme = {"README.TXT", "Read me\r\n", ""};
const Member kDiz = {"FILE_ID.DIZ", "Clean game\r\n", ""};
const Member kEicarMember = {"EICAR.COM", kEicar, ""};

// PATH as a test sets it, the process's own again when the test ends.
class ScopedPath {
 public:
  explicit ScopedPath(const std::string& path) {
    const char* old = std::getenv("PATH");
    saved_ = old ? old : "";
    setenv("PATH", path.c_str(), 1);
  }
  ~ScopedPath() { setenv("PATH", saved_.c_str(), 1); }
  ScopedPath(const ScopedPath&) = delete;
  ScopedPath& operator=(const ScopedPath&) = delete;

 private:
  std::string saved_;
};

struct InProcessRun {
  int exit_code;
  std::string screen;  // as a run without a terminal writes it to standard error
  ScanEngine::Path path_after;
};

// dromlex in this process on `b`, its scanners on an engine of `options`.
InProcessRun run_in_process(const ArchiveBoard& b, ScanEngineOptions options) {
  b.board.write_config("C:\\BBS", b.settings, b.areas);
  InProcessDromlex dromlex(b.board, "C:\\BBS", std::move(options));
  InProcessRun result{dromlex.run("C:\\BBS\\RUN.LOG"), "", ScanEngine::Path::none};
  std::ostringstream screen;
  write_screen_transcript(dromlex.screen(), screen);
  result.screen = screen.str();
  result.path_after = dromlex.scan_engine().path();
  b.expect_tidy();
  return result;
}

// The log lines of the TIC ("Tic of FILE") whose scan halts the run with
// the critical error: opening, unpacking, scan entry and the error.
Lines halted_at(const ArchiveBoard& b, const std::string& tic, const std::string& file,
                const std::string& unpacker) {
  const bool tbav = b.settings.virus_scanner == "TBAV";
  return b.opening(tic, file, "Tic of " + file) + ArchiveBoard::unpacked(file, unpacker) +
         Lines{b.scanned_clean(file)[0],
               std::string("hh:mm:ss  ?? ") + (tbav ? "TBScan.Exe " : "F-Prot.Exe ") + "reported a critical error! ",
               "               This usually means the scanner couldn't find a needed file.",
               "                 Execution halted."};
}

using ScannerAndWay = std::tuple<const char*, ScanWay>;

std::string case_name(const ::testing::TestParamInfo<ScannerAndWay>& info) {
  return std::string(std::get<0>(info.param)) + "_" + way_name(std::get<1>(info.param));
}

class ScanWayTest : public ::testing::TestWithParam<ScannerAndWay> {};

// EICAR in a ZIP, an ARJ and an LZH is found through each way, and the
// clean archive between them placed; the run gives a loaded database back
// before its end.
TEST_P(ScanWayTest, EicarIsFoundInEveryKindOfArchive) {
  const auto [scanner, way] = GetParam();
  ArchiveBoard b;
  b.settings.virus_scanner = scanner;
  write_test_signatures(b.board, "C:\\SCAN");
  std::unique_ptr<ClamdServer> clamd;
  if (way == ScanWay::clamd) {
    DROMLEX_REQUIRE_CLAMD();
    clamd = std::make_unique<ClamdServer>(b.board.host("C:\\SCAN"), b.board.host("C:\\SCAN"));
  }
  make_archive(b.board, Archiver::zip, "C:\\IN\\VZIP.ZIP", {kDiz, kEicarMember});
  make_archive(b.board, Archiver::zip, "C:\\IN\\CLEAN.ZIP", {kReadme, kDiz});
  make_archive(b.board, Archiver::arj, "C:\\IN\\VARJ.ARJ", {kReadme, kEicarMember});
  b.board.write_file("C:\\IN\\VLZH.LZH", stored_lzh({kReadme, kEicarMember}));
  long bytes = 0;
  const Lines body = b.add_scanned_tics({{"VZIP.ZIP", "Pkunzip.Exe.", "VZIP.VIP"},
                                         {"CLEAN.ZIP", "Pkunzip.Exe.", ""},
                                         {"VARJ.ARJ", "Arj.Exe.", "VARJ.VRJ"},
                                         {"VLZH.LZH", "Lha.Exe.", "VLZH.VZH"}},
                                        bytes);
  TempDir defaults;
  InProcessRun result = run_in_process(b, only(way, defaults));
  EXPECT_EQ(result.exit_code, 0) << result.screen;
  EXPECT_EQ(b.log(), b.whole_log(body, {4, 0, 0, 3, 1, bytes}));
  EXPECT_EQ(b.board.list("C:\\IN"), (Lines{"B0000001.VIC", "B0000002.TIC", "B0000003.VIC", "B0000004.VIC",
                                           "CLEAN.ZIP", "VARJ.VRJ", "VLZH.VZH", "VZIP.VIP"}));
  EXPECT_EQ(b.file_base(), "CLEAN.ZIP    Clean game \r\n");
  EXPECT_EQ(result.path_after, ScanEngine::Path::none);
  if (clamd) {
    const std::string log = clamd->log();
    size_t found = 0;
    for (size_t at = log.find(" FOUND"); at != std::string::npos; at = log.find(" FOUND", at + 1)) ++found;
    EXPECT_EQ(found, 3u) << log;
  }
}

INSTANTIATE_TEST_SUITE_P(EachWay, ScanWayTest,
                         ::testing::Combine(::testing::Values("TBAV", "FPROT"),
                                            ::testing::Values(ScanWay::clamd, ScanWay::libclamav,
                                                              ScanWay::clamscan)),
                         case_name);

// A scan that did not happen, and what the screen says to do about it.
enum class NoScan {
  no_clamav,          // no clamscan on PATH, no database for libclamav
  no_clamscan,        // clamscan the only way, and not on PATH
  damaged_in_process, // a database libclamav cannot read
  damaged_clamscan,   // the same for clamscan
  clamd_stopped,      // clamd stopped between the first archive and the second
};

struct NoScanCase {
  NoScan what;
  const char* screen;  // what the screen's last rows say
};

void PrintTo(const NoScanCase& test, std::ostream* out) { *out << "screen says \"" << test.screen << "\""; }

using ScannerAndNoScan = std::tuple<const char*, NoScanCase>;

std::string no_scan_name(const ::testing::TestParamInfo<ScannerAndNoScan>& info) {
  static const char* const names[] = {"no_clamav", "no_clamscan", "damaged_in_process", "damaged_clamscan",
                                      "clamd_stopped"};
  return std::string(std::get<0>(info.param)) + "_" + names[static_cast<int>(std::get<1>(info.param).what)];
}

class NoScanTest : public ::testing::TestWithParam<ScannerAndNoScan> {};

// A.ZIP, then B.ARJ. The run halts with the critical error at the archive
// whose scan did not happen; that TIC and its file, and every later one,
// stay in the inbound directory for the next run, and nothing of them is
// placed.
TEST_P(NoScanTest, IsTheCriticalErrorAndNothingIsPlaced) {
  const auto [scanner, test] = GetParam();
  ArchiveBoard b;
  b.settings.virus_scanner = scanner;
  TempDir defaults;
  ScanEngineOptions options = test_scan_options(defaults);
  std::unique_ptr<ClamdServer> clamd;
  std::unique_ptr<ScopedPath> path;
  switch (test.what) {
    case NoScan::no_clamav:
      path = std::make_unique<ScopedPath>(unpackers_only_path(b.board));
      break;
    case NoScan::no_clamscan:
      write_test_signatures(b.board, "C:\\SCAN");
      options = only(ScanWay::clamscan, defaults);
      path = std::make_unique<ScopedPath>(unpackers_only_path(b.board));
      break;
    case NoScan::damaged_in_process:
    case NoScan::damaged_clamscan:
      b.board.write_file("C:\\SCAN\\test.hdb", damaged_signature());
      if (test.what == NoScan::damaged_clamscan) options = only(ScanWay::clamscan, defaults);
      break;
    case NoScan::clamd_stopped: {
      DROMLEX_REQUIRE_CLAMD();
      write_test_signatures(b.board, "C:\\SCAN");
      clamd = std::make_unique<ClamdServer>(b.board.host("C:\\SCAN"), b.board.host("C:\\SCAN"));
      // The unpacker of the second archive stops clamd first, for good.
      const std::string socket = clamd->socket_path();
      b.board.write_file("C:\\ARC\\arj", "#!/bin/sh\nkill " + std::to_string(clamd->pid()) + "\nwhile [ -S '" +
                                             socket + "' ]; do sleep 0.01; done\nexec /usr/bin/arj e -y '" +
                                             b.board.host("C:\\IN\\B.ARJ") + "' >/dev/null\n");
      chmod(b.board.host("C:\\ARC\\arj").c_str(), 0755);
      break;
    }
  }
  make_archive(b.board, Archiver::zip, "C:\\IN\\A.ZIP", {kReadme});
  make_archive(b.board, Archiver::arj, "C:\\IN\\B.ARJ", {kReadme});
  long a_bytes = 0;
  const Lines a_placed = b.add_scanned_tics({{"A.ZIP", "Pkunzip.Exe.", ""}}, a_bytes);
  b.add_tic("B0000002.TIC", "B.ARJ", "Tic of B.ARJ");
  InProcessRun result = run_in_process(b, options);
  path.reset();
  EXPECT_EQ(result.exit_code, 1);
  if (test.what == NoScan::clamd_stopped) {
    EXPECT_EQ(b.log(), b.whole_log(a_placed + halted_at(b, "B0000002.TIC", "B.ARJ", "Arj.Exe."),
                                   {2, 0, 0, 0, 1, a_bytes}));
    EXPECT_EQ(b.file_base(), "A.ZIP        Tic of A.ZIP\r\n");
  } else {
    EXPECT_EQ(b.log(), b.whole_log(halted_at(b, "B0000001.TIC", "A.ZIP", "Pkunzip.Exe."), {1, 0, 0, 0, 0, 0}));
    EXPECT_EQ(b.file_base(), "");
    EXPECT_EQ(b.board.list("C:\\FILES\\GAMES"), Lines{});
  }
  EXPECT_EQ(b.board.list("C:\\IN"), (Lines{"A.ZIP", "B.ARJ", "B0000001.TIC", "B0000002.TIC"}));
  EXPECT_NE(result.screen.find("Your virus scanner reported a critical error!!"), std::string::npos)
      << result.screen;
  const std::string program = std::string(scanner) == "TBAV" ? "TBSCAN: " : "F-PROT: ";
  EXPECT_NE(result.screen.find(program), std::string::npos) << result.screen;
  EXPECT_NE(result.screen.find(test.screen), std::string::npos) << result.screen;
}

INSTANTIATE_TEST_SUITE_P(
    EachCase, NoScanTest,
    ::testing::Combine(::testing::Values("TBAV", "FPROT"),
                       ::testing::Values(NoScanCase{NoScan::no_clamav, "run freshclam"},
                                         NoScanCase{NoScan::no_clamscan, "install ClamAV"},
                                         NoScanCase{NoScan::damaged_in_process, "cannot be read"},
                                         NoScanCase{NoScan::damaged_clamscan, "exit code 2"},
                                         NoScanCase{NoScan::clamd_stopped, "start clamd again"})),
    no_scan_name);

// The program as a sysop starts it: its own scan engine finds the clamd
// that a clamd.conf in the scanner's directory names, and scans through it.
TEST(ScanThroughTheProgram, ClamdNamedInTheScannersDirectory) {
  DROMLEX_REQUIRE_CLAMD();
  ArchiveBoard b;
  b.settings.virus_scanner = "TBAV";
  write_test_signatures(b.board, "C:\\SCAN");
  ClamdServer clamd(b.board.host("C:\\SCAN"), b.board.host("C:\\SCAN"));
  make_archive(b.board, Archiver::zip, "C:\\IN\\VZIP.ZIP", {kEicarMember});
  b.add_tic("B0000001.TIC", "VZIP.ZIP", "Infected");
  const Lines body = b.opening("B0000001.TIC", "VZIP.ZIP", "Infected") +
                     ArchiveBoard::unpacked("VZIP.ZIP", "Pkunzip.Exe.") +
                     b.infected("B0000001.TIC", "VZIP.ZIP", "VZIP.VIP");
  EXPECT_EQ(b.run().exit_code, 0);
  EXPECT_EQ(b.log(), b.whole_log(body, {1, 0, 0, 1, 0, 0}));
  EXPECT_NE(clamd.log().find("Eicar-Test-Signature.UNOFFICIAL FOUND"), std::string::npos) << clamd.log();
}

// Without ClamAV's programs on PATH and with a damaged database, the
// program halts on the critical error and its standard error (cron's mail)
// says what is wrong, where it used to report the archive clean.
TEST(ScanThroughTheProgram, NoScanIsNeverReportedClean) {
  ArchiveBoard b;
  b.settings.virus_scanner = "FPROT";
  b.board.write_file("C:\\SCAN\\test.hdb", damaged_signature());
  make_archive(b.board, Archiver::zip, "C:\\IN\\A.ZIP", {kReadme});
  b.add_tic("B0000001.TIC", "A.ZIP", "Tic of A.ZIP");
  const Lines body = halted_at(b, "B0000001.TIC", "A.ZIP", "Pkunzip.Exe.");
  TestBoard::Result result = b.run({{"PATH", unpackers_only_path(b.board)}});
  EXPECT_EQ(result.exit_code, 1);
  EXPECT_EQ(b.log(), b.whole_log(body, {1, 0, 0, 0, 0, 0}));
  EXPECT_NE(result.err.find("F-PROT: the ClamAV database in " + b.board.host("C:\\SCAN")), std::string::npos)
      << result.err;
  EXPECT_EQ(b.board.list("C:\\IN"), (Lines{"A.ZIP", "B0000001.TIC"}));
}

}  // namespace
}  // namespace dromlex::testing
