/*
 * Tests the scan batch from both ends: its literal lines, and the outcome reached when it is
 * really run. For the latter, shell scripts in a temporary directory play the scanners, the
 * interpreter runs wrk1.bat, and the number left in virus.cap goes through scan_outcome. The
 * expected outcomes are stated separately as ranges of exit codes, so an error in the order of the
 * batch's tests shows up as a mismatch.
 */
#include "processor/files/scan_batch.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "common/text_reader.h"
#include "common/text_writer.h"
#include "dos/fs/dos_file_system.h"
#include "dos/shell/command_interpreter.h"
#include "processor/core/test_doubles.h"
#include "tests/kit/temp_dir.h"

namespace dromlex {
namespace {

namespace fs = std::filesystem;

Settings scanner_settings(const std::string& scanner) {
  Settings s;
  s.virus_scanner = scanner;
  s.scanner_path = "C:\\SCAN";
  s.inbound_path = "C:\\IN";
  return s;
}

TEST(ScanBatch, LinesAsTheBatchIsWritten) {
  auto tbav = scan_batch_lines(scanner_settings("TBAV"));
  // Two opening lines, six tests, five labels of three lines less the last one's goto, and :done
  // make 23. F-PROT has a sixth label, hence 26 below.
  ASSERT_EQ(tbav.size(), 23u);
  EXPECT_EQ(tbav[0], "@echo off");
  EXPECT_EQ(tbav[1], "C:\\SCAN\\tbscan.exe C:\\IN\\wrk nb nm ba");
  EXPECT_EQ(tbav[2], "if errorlevel 255 goto failed");
  EXPECT_EQ(tbav[4], "if errorlevel 4 goto five");
  EXPECT_EQ(tbav[9], "echo 255 >virus.cap");
  EXPECT_EQ(tbav[10], "goto done");
  EXPECT_EQ(tbav[20], ":okay");
  EXPECT_EQ(tbav[21], "echo 0 >virus.cap");
  EXPECT_EQ(tbav[22], ":done");

  auto fprot = scan_batch_lines(scanner_settings("FPROT"));
  ASSERT_EQ(fprot.size(), 26u);
  EXPECT_EQ(fprot[1], "C:\\SCAN\\f-prot.exe C:\\IN\\wrk /ANALYSE /NOBOOT /NOMEM /OLD /SILENT");
  EXPECT_EQ(fprot[2], "if errorlevel 7 goto seven");
  EXPECT_EQ(fprot[7], "if errorlevel 0 goto zero");
  EXPECT_EQ(fprot[24], "echo 0 >virus.cap");
  EXPECT_EQ(fprot[25], ":done");
  // Every value but NONE and TBAV gets the F-PROT batch.
  EXPECT_EQ(scan_batch_lines(scanner_settings("fprot")), fprot);
}

// What each exit code of the scanner must come to, through the batch and
// virus.cap.
ScanOutcome expected_outcome(bool tbscan, int code) {
  // Written from the raw exit code, not from the number in virus.cap. TBSCAN code 4, for example,
  // counts as a virus although the batch records it as 5.
  if (tbscan) {
    if (code <= 1) return ScanOutcome::clean;
    if (code <= 3) return ScanOutcome::critical_error;
    if (code <= 254) return ScanOutcome::virus;
    return ScanOutcome::self_check_failed;
  }
  // Code 6 is clean because it lands on the label for 5, and code 4 further down is a virus
  // because it lands on the one for 3.
  if (code == 0 || code == 5 || code == 6) return ScanOutcome::clean;
  if (code == 1) return ScanOutcome::critical_error;
  if (code == 2) return ScanOutcome::self_check_failed;
  if (code <= 4) return ScanOutcome::virus;
  return ScanOutcome::not_enough_memory;
}

// The batch runs in the real interpreter with a stand-in scanner that exits
// with each code on both sides of every boundary of the two mappings.
TEST(ScanBatch, EveryExitCodeReachesItsOutcome) {
  TempDir board;
  fs::path root = board.path();
  fs::create_directories(root / "SCAN");
  fs::create_directories(root / "IN" / "WRK");
  for (const char* name : {"tbscan", "f-prot"}) {
    std::ofstream script(root / "SCAN" / name);
    // The script reads its exit code from a file at each run, so one script per scanner serves all
    // the codes.
    script << "#!/bin/sh\nexit $(cat " << (root / "code").string() << ")\n";
    // Closed first so that the script is complete on disk before it is made executable and run.
    script.close();
    chmod((root / "SCAN" / name).c_str(), 0755);
  }
  // Drive C is the temporary directory, which makes the C:\SCAN and C:\IN of scanner_settings
  // resolve inside it.
  DosFileSystem dos("C=" + root.string());
  dos.change_directory("C:\\IN\\WRK");
  SilentConsole console;
  CommandInterpreter shell(dos, console, root.string());

  for (const char* scanner : {"TBAV", "FPROT"}) {
    Settings settings = scanner_settings(scanner);
    TextWriter batch = TextWriter::open(dos, "wrk1.bat", TextWriter::Mode::write);
    for (const auto& line : scan_batch_lines(settings)) batch.write_line(line);
    batch.close();
    for (int code : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 127, 128, 253, 254, 255}) {
      // The temporary stream closes at the end of this statement, so the code is in the file
      // before the scanner script reads it.
      std::ofstream(root / "code") << code;
      // Empties the capture file before each run; otherwise a batch that wrote nothing would be
      // judged by the number of the previous code.
      TextWriter::open(dos, "virus.cap", TextWriter::Mode::write).close();
      ASSERT_TRUE(shell.run_command("wrk1"));
      TextReader cap = TextReader::open(dos, "virus.cap");
      std::string result = cap.at_end() ? "" : cap.read_item();
      EXPECT_EQ(scan_outcome(settings, result), expected_outcome(scans_with_tbscan(settings), code))
          << scanner << " exit code " << code << " wrote '" << result << "'";
    }
  }
}

TEST(ScanBatch, UnknownOrEmptyResultIsACriticalError) {
  for (const char* scanner : {"TBAV", "FPROT"}) {
    // Neither batch writes 4, and "255 " shows that the comparison is exact: a trailing blank is
    // enough to lose the self-check outcome.
    for (const char* result : {"", "4", "x", "255 "}) {
      EXPECT_EQ(scan_outcome(scanner_settings(scanner), result), ScanOutcome::critical_error)
          << scanner << " '" << result << "'";
    }
  }
}

}  // namespace
}  // namespace dromlex
