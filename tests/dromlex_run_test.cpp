// End-to-end runs of build/bin/dromlex on a temporary board: the whole log
// block, line by line with the time texts masked, the exit status and what
// the run leaves in the inbound directory.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "common/dos_error.h"
#include "processor/core/run.h"
#include "tests/in_process_dromlex.h"
#include "tests/kit/expected_log.h"
#include "tests/kit/test_archives.h"
#include "tests/kit/test_board.h"

namespace dromlex::testing {
namespace {

const Lines kStart = start_lines();
const std::string kCopyMode = mode_line("COPY");
const std::string kDeleteMode = mode_line("DELETE");
const std::string kNoConfig =
    "hh:mm:ss  ?? Dromlex.Cfg was not found in the current directory. Execution halted.";
const Lines kEmptySummary = summary({});
const std::string kNotScanned = not_scanned_line();

// A board with C:\BBS (DROMLEX.CFG, start directory), C:\IN and C:\LOGS.
class DromlexRun : public ::testing::Test {
 protected:
  void SetUp() override {
    board.make_dirs("C:\\BBS");
    board.make_dirs("C:\\IN");
    board.make_dirs("C:\\LOGS");
  }
  TestBoard::Result run(const std::vector<std::string>& args = {"C:\\LOGS\\RUN.LOG"}) {
    return board.run("dromlex", args, "C:\\BBS");
  }
  Lines log() { return mask_times(board.read_lines("C:\\LOGS\\RUN.LOG")); }
  void copy_fixture(const std::string& name) {
    std::filesystem::copy_file(std::string(DROMLEX_SOURCE_DIR) + "/processor/run/testdata/" + name,
                               board.host("C:\\IN\\" + name));
  }
  // Nothing of the run's own is left: no TIC list, no capture file.
  void expect_tidy() {
    EXPECT_FALSE(board.exists("C:\\IN\\TICFILE.DAT"));
    EXPECT_EQ(board.capture_files(), Lines{});
  }

  TestBoard board;
};

TEST_F(DromlexRun, EmptyInboundLogsStartModeAndZeroSummary) {
  board.write_config("C:\\BBS", basic_settings());
  const auto result = run({"c:\\logs\\run.log"});
  EXPECT_EQ(result.exit_code, 0) << result.err;
  EXPECT_EQ(log(), join({kStart, {kCopyMode}, kEmptySummary}));
  EXPECT_EQ(board.list("C:\\LOGS"), Lines{"RUN.LOG"});
  expect_tidy();
}

TEST_F(DromlexRun, TwoRunsAppendTwoBlocksAndDeleteModeIsAnnounced) {
  Settings settings = basic_settings();
  settings.file_mode = "DELETE";
  settings.log_level = "0";
  board.write_config("C:\\BBS", settings);
  EXPECT_EQ(run().exit_code, 0);
  EXPECT_EQ(run().exit_code, 0);
  const Lines block = join({kStart, {kDeleteMode}, kEmptySummary});
  EXPECT_EQ(log(), join({block, block}));
}

TEST_F(DromlexRun, AnyOtherFileModeIsCopyMode) {
  Settings settings = basic_settings();
  settings.file_mode = "delete";
  board.write_config("C:\\BBS", settings);
  EXPECT_EQ(run().exit_code, 0);
  EXPECT_EQ(log(), join({kStart, {kCopyMode}, kEmptySummary}));
}

// No log path, or an option in its place ("-" never begins a DOS path):
// the usage screen, and neither the board nor a log is touched.
TEST_F(DromlexRun, WithoutLogPathShowsUsageAndWritesNothing) {
  board.write_config("C:\\BBS", basic_settings());
  board.write_lines("C:\\IN\\A.TIC", {"Area X"});
  for (const Lines& args : {Lines{}, Lines{"   "}, Lines{"", ""}, Lines{"-x"}, Lines{"x", "--help"},
                            Lines{"--HELP"}, Lines{"-H"}, Lines{"C:\\LOGS\\RUN.LOG", "--verbose"}}) {
    const auto result = run(args);
    EXPECT_EQ(result.exit_code, 2);
    EXPECT_NE(result.err.find("Error on Command Line ..."), std::string::npos) << result.err;
    EXPECT_NE(result.err.find("(Example) Dromlex setup"), std::string::npos);
  }
  EXPECT_EQ(board.list("C:\\LOGS"), Lines{});
  EXPECT_EQ(board.list("C:\\IN"), Lines{"A.TIC"});
  EXPECT_EQ(board.list("C:\\BBS"), Lines{"DROMLEX.CFG"});
}

TEST_F(DromlexRun, ConfigurationFailuresHaltWithTheirLogLine) {
  struct Case {
    const char* what;
    Lines config;  // empty: no DROMLEX.CFG
    Lines log_after_start;
    std::string problem;  // the line on standard error that says what is wrong with the file
    bool lf_alone = false;  // the file's lines end in LF alone
  };
  const Case cases[] = {
      {"no DROMLEX.CFG", {}, {kNoConfig}, "", false},
      {"DROMLEX.CFG written with LF line ends",
       {"2", "COPY", "NONE", "N", "N", "N", "N", "C:\\ARC", "C:\\IN", "N", "---"},
       {kNoConfig},
       "DROMLEX.CFG: only 1 line(s) read before the end of the file, too few for the settings; its lines "
       "end in LF alone, but every line must end in CR LF\n",
       true},
      {"DROMLEX.CFG ends inside the settings", {"2", "COPY", "NONE", "N"}, {kNoConfig},
       "DROMLEX.CFG: only 4 line(s) read before the end of the file, too few for the settings; every line "
       "must end in CR LF\n", false},
      {"the inbound directory is missing",
       {"2", "COPY", "NONE", "N", "N", "N", "N", "C:\\ARC", "C:\\NOWHERE", "N", "---"},
       {kCopyMode, kNoConfig}, "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove(board.host("C:\\LOGS\\RUN.LOG"));
    std::filesystem::remove(board.host("C:\\BBS\\DROMLEX.CFG"));
    if (c.lf_alone) {
      std::string text;
      for (const std::string& line : c.config) text += line + "\n";
      board.write_file("C:\\BBS\\DROMLEX.CFG", text);
    } else if (!c.config.empty()) {
      board.write_lines("C:\\BBS\\DROMLEX.CFG", c.config);
    }
    const auto result = run();
    EXPECT_EQ(result.exit_code, 2);
    EXPECT_NE(result.err.find("DROMLEX.CFG was -not- found in the current directory!"), std::string::npos);
    if (c.problem.empty()) {
      EXPECT_EQ(result.err.find("DROMLEX.CFG: "), std::string::npos) << result.err;
    } else {
      EXPECT_NE(result.err.find(c.problem), std::string::npos) << result.err;
    }
    EXPECT_EQ(log(), join({kStart, c.log_after_start}));
    EXPECT_EQ(board.list("C:\\IN"), Lines{});
    EXPECT_EQ(board.capture_files(), Lines{});
  }
}

TEST_F(DromlexRun, LogPathsThroughTheDrives) {
  board.write_config("C:\\BBS", basic_settings());
  board.make_dirs("C:\\var\\log");
  EXPECT_EQ(run({"/var/log/dromlex.log"}).exit_code, 0);
  EXPECT_EQ(board.list("C:\\var\\log"), Lines{"DROMLEX.LOG"});
  // A relative path names the same file at every write, wherever the run is.
  EXPECT_EQ(run({"..\\LOGS\\REL.LOG"}).exit_code, 0);
  EXPECT_EQ(mask_times(board.read_lines("C:\\LOGS\\REL.LOG")), join({kStart, {kCopyMode}, kEmptySummary}));
}

TEST_F(DromlexRun, LogThatCannotBeWrittenEndsTheRunAtOnce) {
  board.write_config("C:\\BBS", basic_settings());
  board.make_dirs("C:\\LOGS\\RUN.LOG");  // a directory where the log should be
  // Standard error names the log; there is no log line to say it.
  const std::pair<const char*, const char*> cases[] = {
      {"C:\\LOGS\\RUN.LOG", "Access denied - C:\\LOGS\\RUN.LOG"},
      {"C:\\NOWHERE\\RUN.LOG", "Path not found - C:\\NOWHERE\\RUN.LOG"},
      {"Q:\\RUN.LOG", "Invalid drive specification - Q:\\RUN.LOG"},
  };
  for (const auto& [log_path, says] : cases) {
    const auto result = run({log_path});
    EXPECT_EQ(result.exit_code, 2);
    EXPECT_NE(result.err.find(says), std::string::npos) << result.err;
  }
  EXPECT_EQ(board.list("C:\\IN"), Lines{});
}

// A start directory on no drive ends the run; a log named with drive and
// root still gets the block's first lines, so that a run from cron leaves a
// trace.
TEST_F(DromlexRun, StartDirectoryOutsideTheDrivesIsAConfigurationError) {
  board.write_config("C:\\BBS", basic_settings());
  const auto result =
      board.run("dromlex", {"C:\\RUN.LOG"}, "C:\\BBS", {{"DOS_DRIVES", "C=" + board.host("C:\\LOGS")}});
  EXPECT_EQ(result.exit_code, 2);
  EXPECT_NE(result.err.find("dromlex: "), std::string::npos) << result.err;
  EXPECT_EQ(board.list("C:\\LOGS"), Lines{"RUN.LOG"});
  EXPECT_EQ(mask_times(board.read_lines("C:\\LOGS\\RUN.LOG")), kStart);
}

// The four producers' TICs at each log level, their files placed in COPY
// mode into areas without a file-base number.
TEST_F(DromlexRun, EachDialectAtEachLogLevel) {
  for (const char* name : {"ANEWUTIL.TIC", "BGAMES.TIC", "TNODEDIF.TIC", "TUTILS.TIC"}) copy_fixture(name);
  for (const char* file : {"NEWUTIL.ZIP", "GAMES.ZIP", "NODEDIFF.A45", "ARCVIEW2.ZIP"}) {
    board.write_file(std::string("C:\\IN\\") + file, std::string(100, 'x'));
  }
  std::vector<AreaEntry> areas;
  for (const char* tag : {"UTIL_DOS", "GAMES", "NODEDIFF", "UTILS"}) {
    areas.push_back({tag, "", "", std::string("C:\\FILES\\") + tag});
    board.make_dirs(areas.back().area_dir);
  }
  struct Placed {
    const char* processing;
    const char* file;
    const char* description;
    const char* from;
    const char* area;
  };
  const Placed placed[] = {
      {"ANEWUTIL.TIC (AllFix)", "NEWUTIL.ZIP", "A new utility", "1:100/10", "UTIL_DOS"},
      {"BGAMES  .TIC (Filemgr GAMMA/0.31)", "GAMES.ZIP", "Games collection, volume 2", "1:300/1", "GAMES"},
      {"TNODEDIF.TIC (Tick v2.00)", "NODEDIFF.A45", "Weekly nodelist difference, zone 1", "1:234/5",
       "NODEDIFF"},
      {"TUTILS  .TIC (Tick v2.10)", "ARCVIEW2.ZIP", "Archive viewer, lists zip, arj and lzh files",
       "2:280/100", "UTILS"},
  };
  for (const char* level : {"0", "1", "2"}) {
    SCOPED_TRACE(std::string("log level ") + level);
    std::filesystem::remove(board.host("C:\\LOGS\\RUN.LOG"));
    for (const char* tag : {"UTIL_DOS", "GAMES", "NODEDIFF", "UTILS"}) {
      std::filesystem::remove_all(board.host(std::string("C:\\FILES\\") + tag));
      board.make_dirs(std::string("C:\\FILES\\") + tag);
    }
    Settings settings = basic_settings();
    settings.log_level = level;
    board.write_config("C:\\BBS", settings, areas);
    EXPECT_EQ(run().exit_code, 0);
    Lines want = join({kStart, {kCopyMode}});
    for (const Placed& tic : placed) {
      if (std::string(level) == "2") want.push_back(std::string("hh:mm:ss  ** Processing ") + tic.processing);
      if (std::string(level) != "0") {
        want.insert(want.end(), {std::string("              File:  ") + tic.file, "              Size:  100 ",
                                 std::string("              Desc:  ") + tic.description,
                                 std::string("              From:  ") + tic.from});
      }
      want.push_back(kNotScanned);
      if (std::string(level) != "0") {
        want.push_back(std::string("hh:mm:ss  %% Copying ") + tic.file + " to C:\\FILES\\" + tic.area + ".");
      }
    }
    want = join({want, summary({4, 0, 0, 0, 4, 400})});
    EXPECT_EQ(log(), want);
    EXPECT_EQ(board.list("C:\\IN"), (Lines{"ANEWUTIL.TIC", "ARCVIEW2.ZIP", "BGAMES.TIC", "GAMES.ZIP",
                                           "NEWUTIL.ZIP", "NODEDIFF.A45", "TNODEDIF.TIC", "TUTILS.TIC"}));
    expect_tidy();
  }
}

// A TIC that cannot be read is set aside as .BAD (a directory, which
// cannot be renamed, is skipped for the rest of the run), counted as bad
// and named in the log; the run goes on with the next TIC.
TEST_F(DromlexRun, UnreadableTicsAreSetAsideAndTheRunGoesOn) {
  struct Case {
    const char* what;
    const char* name;
    std::string contents;
    const char* why;
  };
  const Case cases[] = {
      {"truncated", "TTRUNC.TIC", "Area UTILS\r\nOrigin 1:1/1\r\nFrom 1:1/1\r\nFile X.ZIP\r\n",
       "Input past end of file"},
      {"empty", "AEMPTY.TIC", "", "Input past end of file"},
      {"Ctrl-Z in the middle", "BZ.TIC", "File F.ZIP\r\nDesc d\r\n\x1a" "Area A\r\nCrc\r\n-\r\nFrom 1\r\n",
       "Input past end of file"},
      // A sender's TIC of gigabytes would otherwise be held in memory whole.
      {"larger than a TIC is read", "BHUGE.TIC",
       "File F\r\nDesc " + std::string(kTicReadLimit, 'x') + "\r\nArea A\r\nCrc\r\n-\r\nFrom 1\r\n",
       "Input past end of file within its first 16777216 bytes"},
  };
  Settings settings = basic_settings();
  settings.log_level = "0";
  board.write_config("C:\\BBS", settings, {{"A", "", "", "C:\\FILES\\A"}});
  board.make_dirs("C:\\FILES\\A");
  board.write_file("C:\\IN\\F", "123");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove(board.host("C:\\LOGS\\RUN.LOG"));
    const std::string path = std::string("C:\\IN\\") + c.name;
    board.write_file(path, c.contents);
    board.write_file("C:\\IN\\ZLATER.TIC", "File F\r\nDesc d\r\nArea A\r\nCrc\r\n-\r\nFrom 1\r\n");
    EXPECT_EQ(run().exit_code, 0);
    const std::string tic = std::string(c.name).substr(0, std::string(c.name).size() - 4);
    const std::string listed = tic + std::string(8 - tic.size(), ' ') + ".TIC";
    const std::string bad = listed.substr(0, 9) + "BAD";
    const std::string entry = "hh:mm:ss  ?? " + listed + " could not be read (" + c.why + ")!";
    const Lines set_aside = {entry, "               Renamed " + listed + " to " + bad + "."};
    EXPECT_EQ(log(), join({kStart, {kCopyMode}, set_aside, {kNotScanned}, summary({1, 1, 0, 0, 1, 3})}));
    EXPECT_FALSE(board.exists(path));
    EXPECT_TRUE(board.exists("C:\\IN\\" + tic + ".BAD"));
    EXPECT_TRUE(board.exists("C:\\IN\\ZLATER.TIC"));
    EXPECT_EQ(board.read_file("C:\\FILES\\A\\F"), "123");
    expect_tidy();
    std::filesystem::remove_all(board.host("C:\\IN\\" + tic + ".BAD"));
    std::filesystem::remove(board.host("C:\\FILES\\A\\F"));
  }
}

// An early end (here a scanner's critical error) still gives the TICs
// placed in COPY mode their .TIC names back and logs the summary; the
// external utilities do not run.
TEST_F(DromlexRun, EarlyEndRestoresCopiedTicsAndSkipsTheUtilities) {
  Settings settings = basic_settings();
  settings.log_level = "0";
  settings.virus_scanner = "TBAV";
  settings.scanner_path = "C:\\SCAN";
  write_scanner_exiting_with(board, "C:\\SCAN", 2);
  make_archive(board, Archiver::zip, "C:\\IN\\A.ZIP", {{"README.TXT", "Read me", ""}});
  settings.ext1_enabled = "Y";
  settings.ext1_path = "C:\\UTIL";
  settings.ext1_name = "RUN.BAT";
  settings.ext2_enabled = "N";
  board.write_lines("C:\\UTIL\\RUN.BAT", {"@echo off", "echo ran >RAN.TXT"});
  board.write_config("C:\\BBS", settings, {{"A", "", "", "C:\\FILES\\A"}});
  board.make_dirs("C:\\FILES\\A");
  board.write_file("C:\\IN\\F", "123");
  board.write_file("C:\\IN\\B1.TIC", "File F\r\nDesc d\r\nArea A\r\nCrc\r\n-\r\nFrom 1\r\n");
  board.write_file("C:\\IN\\B2.TIC", "File A.ZIP\r\nDesc d\r\nArea A\r\nCrc\r\n-\r\nFrom 1\r\n");
  EXPECT_EQ(run().exit_code, 1);
  EXPECT_EQ(log(), join({kStart,
                         {kCopyMode, "hh:mm:ss  ?? TBScan.Exe reported a critical error! ",
                          "               This usually means the scanner couldn't find a needed file.",
                          "                 Execution halted."},
                         summary({2, 0, 0, 0, 1, 3})}));
  EXPECT_EQ(board.list("C:\\IN"), (Lines{"A.ZIP", "B1.TIC", "B2.TIC", "F"}));
  EXPECT_FALSE(board.exists("C:\\UTIL\\RAN.TXT"));
  expect_tidy();
}

TEST_F(DromlexRun, HugeAndBinaryTicsNeitherCrashNorHang) {
  Settings settings = basic_settings();
  settings.log_level = "0";
  board.write_config("C:\\BBS", settings, {{"A", "", "", "C:\\FILES\\A"}});
  board.make_dirs("C:\\FILES\\A");
  board.write_file("C:\\IN\\F.ZIP", "x");
  board.write_file("C:\\IN\\BHUGE.TIC", "File F.ZIP\r\nDesc " + std::string(10 << 20, 'x') +
                                           "\r\nArea A\r\nCrc\r\n-\r\nFrom 1\r\n");
  EXPECT_EQ(run().exit_code, 0);
  EXPECT_EQ(log(), join({kStart, {kCopyMode, kNotScanned}, summary({1, 0, 0, 0, 1, 1})}));
  std::filesystem::remove(board.host("C:\\IN\\BHUGE.TIC"));
  std::filesystem::remove(board.host("C:\\LOGS\\RUN.LOG"));

  std::string binary;
  for (int i = 0; i < 4096; ++i) binary += static_cast<char>((i * 7919 + 13) % 256);
  board.write_file("C:\\IN\\TBIN.TIC", binary);
  const auto result = run();
  EXPECT_TRUE(result.exit_code == 0 || result.exit_code == 1) << result.exit_code;
  const Lines lines = log();
  ASSERT_GE(lines.size(), kEmptySummary.size());
  EXPECT_EQ(lines[lines.size() - kEmptySummary.size()], kEmptySummary[0]);
  expect_tidy();
}

// Inbound on drive D, the start directory and the area on C. A TIC whose
// file is missing is renamed .BIC and the list rebuilt: the mode line is
// still logged once, and the placed TIC is .TIC again at the end.
TEST_F(DromlexRun, InboundOnAnotherDrive) {
  board.add_drive('D');
  board.make_dirs("D:\\FD\\IN");
  board.make_dirs("C:\\FILES\\A");
  Settings settings = basic_settings();
  settings.inbound_path = "D:\\FD\\IN";
  board.write_config("C:\\BBS", settings, {{"A", "", "", "C:\\FILES\\A"}});
  board.write_file("D:\\FD\\IN\\AMISS.TIC", "Area A\r\n-\r\nFrom 1:2/3\r\n-\r\n-\r\nFile GONE.ZIP\r\nDesc d\r\nCrc 1\r\n");
  board.write_file("D:\\FD\\IN\\BONE.TIC", "File F\r\nDesc d\r\nArea A\r\nCrc\r\n-\r\nFrom 1\r\n");
  board.write_file("D:\\FD\\IN\\F", "12345");
  EXPECT_EQ(run().exit_code, 0);
  EXPECT_EQ(log(), join({kStart,
                         {kCopyMode, "hh:mm:ss  ** Processing AMISS   .TIC (AllFix)",
                          "hh:mm:ss  ?? GONE.ZIP was not found in the inbound directory!",
                          "                Renamed AMISS   .TIC to AMISS   .BIC.",
                          "hh:mm:ss  ** Processing BONE    .TIC (Filemgr GAMMA/0.31)",
                          "              File:  F", "              Size:  5 ", "              Desc:  d",
                          "              From:  1", kNotScanned, "hh:mm:ss  %% Copying F to C:\\FILES\\A."},
                         summary({1, 1, 0, 0, 1, 5})}));
  EXPECT_EQ(board.list("D:\\FD\\IN"), (Lines{"AMISS.BIC", "BONE.TIC", "F"}));
  EXPECT_EQ(board.list("C:\\FILES\\A"), Lines{"F"});
  EXPECT_EQ(board.capture_files(), Lines{});
}

// An unpacker that cannot be started ends the program without the summary;
// the TIC list is removed all the same and the TIC stays for the next run.
TEST_F(DromlexRun, UnpackerThatCannotStartEndsWithoutSummary) {
  Settings settings = basic_settings();
  settings.import_file_id_diz = "Y";
  board.write_config("C:\\BBS", settings, {{"A", "", "", "C:\\FILES\\A"}});
  board.make_dirs("C:\\FILES\\A");
  board.write_file("C:\\ARC\\PKUNZIP.EXE", "#!/nonexistent/interpreter\n");
  std::filesystem::permissions(board.host("C:\\ARC\\PKUNZIP.EXE"), std::filesystem::perms::owner_all);
  board.write_file("C:\\IN\\X.ZIP", "PK");
  board.write_file("C:\\IN\\BX.TIC", "File X.ZIP\r\nDesc d\r\nArea A\r\nCrc\r\n-\r\nFrom 1\r\n");
  const auto result = run();
  EXPECT_EQ(result.exit_code, 1);
  EXPECT_EQ(log(), join({kStart,
                         {kCopyMode, "hh:mm:ss  ** Processing BX      .TIC (Filemgr GAMMA/0.31)",
                          "              File:  X.ZIP", "              Size:  2 ", "              Desc:  d",
                          "              From:  1", "hh:mm:ss  -- Decompressing X.ZIP with Pkunzip.Exe."}}));
  EXPECT_FALSE(board.exists("C:\\IN\\WRK"));
  EXPECT_TRUE(board.exists("C:\\IN\\BX.TIC"));
  expect_tidy();
}

TEST_F(DromlexRun, ExternalUtilitiesRunInTheirDirectories) {
  board.write_lines("C:\\UTIL\\ONE.BAT", {"@echo off", "cd >WHERE1.TXT", "copy C:\\IN\\ticfile.dat SEEN.DAT"});
  board.write_lines("C:\\UTIL2\\TWO.BAT", {"@echo off", "cd >WHERE2.TXT"});
  Settings settings = basic_settings();
  settings.ext1_enabled = "Y";
  settings.ext1_path = "C:\\UTIL\\";
  settings.ext1_name = "ONE.BAT";
  settings.ext1_args = "";
  settings.ext2_enabled = "Y";
  settings.ext2_path = "C:\\UTIL2";
  settings.ext2_name = "two.bat";
  settings.ext2_args = "/x";
  board.write_config("C:\\BBS", settings);
  EXPECT_EQ(run().exit_code, 0);
  EXPECT_EQ(log(), join({kStart, {kCopyMode},
                         {"hh:mm:ss  $$ Calling C:\\UTIL\\ONE.BAT.", "hh:mm:ss  $$ Calling C:\\UTIL2\\two.bat."},
                         kEmptySummary}));
  EXPECT_EQ(board.read_lines("C:\\UTIL\\WHERE1.TXT"), Lines{"C:\\UTIL"});
  EXPECT_TRUE(board.exists("C:\\UTIL\\SEEN.DAT"));  // the TIC list is still there while they run
  EXPECT_EQ(board.read_lines("C:\\UTIL2\\WHERE2.TXT"), Lines{"C:\\UTIL2"});
  expect_tidy();

  // Level 1 logs no call; a utility directory that is missing ends the run
  // early, and the second utility is not started.
  std::filesystem::remove(board.host("C:\\LOGS\\RUN.LOG"));
  std::filesystem::remove(board.host("C:\\UTIL2\\WHERE2.TXT"));
  settings.log_level = "1";
  settings.ext1_path = "C:\\GONE";
  board.write_config("C:\\BBS", settings);
  const auto result = run();
  EXPECT_EQ(result.exit_code, 1);
  EXPECT_EQ(log(), join({kStart, {kCopyMode}, kEmptySummary}));
  EXPECT_NE(result.err.find("Path not found - C:\\GONE"), std::string::npos) << result.err;
  EXPECT_FALSE(board.exists("C:\\UTIL2\\WHERE2.TXT"));
  expect_tidy();
}

// Links, FIFOs and sockets planted in the inbound directory: one under the
// name of a file of the run's own is removed (never what it points to) and
// the run goes on; a .TIC that is one is named in the log and left alone.
TEST_F(DromlexRun, PlantedLinksAndSpecialTicsDoNotStopTheRun) {
  board.write_file("C:\\OUTSIDE.TXT", "canary");
  board.make_dirs("C:\\FILES\\GAMES");
  const std::string outside = board.host("C:\\OUTSIDE.TXT");
  for (const char* own : {"TICFILE.DAT", "DICFILE.DAT"}) {
    std::filesystem::create_symlink(outside, board.host(std::string("C:\\IN\\") + own));
  }
  std::filesystem::create_directory_symlink(board.host("C:\\FILES"), board.host("C:\\IN\\DIR.CAP"));
  std::filesystem::create_symlink(outside, board.host("C:\\IN\\LINK.TIC"));
  ASSERT_EQ(mkfifo(board.host("C:\\IN\\FIFO.TIC").c_str(), 0644), 0);
  board.write_file("C:\\IN\\NEW.ZIP", "new");
  board.write_lines("C:\\IN\\B1.TIC",
                    {"File NEW.ZIP", "Desc New", "Area GAMES", "Crc 1A2B3C4D", "Origin 2:2/0", "From 2:2/0"});
  Settings settings = basic_settings();
  settings.log_level = "0";
  board.write_config("C:\\BBS", settings, {{"GAMES", "", "", "C:\\FILES\\GAMES"}});
  const TestBoard::Result result = run();
  EXPECT_EQ(result.exit_code, 0) << result.err;
  EXPECT_EQ(log(), join({kStart, {kCopyMode},
                         {"hh:mm:ss  ?? TICFILE.DAT in C:\\IN was a symbolic link; it was removed.",
                          "hh:mm:ss  ?? DICFILE.DAT in C:\\IN was a symbolic link; it was removed.",
                          "hh:mm:ss  ?? DIR.CAP in C:\\IN was a symbolic link; it was removed.",
                          "hh:mm:ss  ?? FIFO.TIC is a FIFO, not a TIC; it is left alone.",
                          "hh:mm:ss  ?? LINK.TIC is a symbolic link, not a TIC; it is left alone.", kNotScanned},
                         summary({1, 0, 0, 0, 1, 3})}));
  EXPECT_EQ(board.read_file("C:\\OUTSIDE.TXT"), "canary");
  EXPECT_EQ(board.list("C:\\IN"), (Lines{"B1.TIC", "FIFO.TIC", "LINK.TIC", "NEW.ZIP"}));
  EXPECT_EQ(board.list("C:\\FILES\\GAMES"), Lines{"NEW.ZIP"});
  expect_tidy();
}

// A utility's command line whose output cannot be written (a directory
// that is not there, an area the disk refuses) gets the interpreter's
// "File creation error" and a line in the log; the run completes (status
// 0) and the second utility still runs.
TEST_F(DromlexRun, UtilityWhoseRedirectionFailsLeavesTheRunComplete) {
  board.write_lines("C:\\UTIL2\\TWO.BAT", {"@echo off", "cd >WHERE2.TXT"});
  Settings settings = basic_settings();
  settings.log_level = "1";
  settings.ext1_enabled = "Y";
  settings.ext1_path = "C:\\BBS";
  settings.ext1_name = "rafile";
  settings.ext2_enabled = "Y";
  settings.ext2_path = "C:\\UTIL2";
  settings.ext2_name = "TWO.BAT";
  const Lines expected = join(
      {kStart, {kCopyMode},
       {"hh:mm:ss  ?? The command line of C:\\BBS\\rafile could not be run (File creation error)."}, kEmptySummary});

  settings.ext1_args = "list 1 >C:\\NODIR\\X.BBS";
  board.write_config("C:\\BBS", settings);
  const TestBoard::Result result = run();
  EXPECT_EQ(result.exit_code, 0) << result.err;
  EXPECT_EQ(result.err, "");
  EXPECT_EQ(log(), expected);
  EXPECT_TRUE(board.exists("C:\\UTIL2\\WHERE2.TXT"));
  expect_tidy();

  std::filesystem::remove(board.host("C:\\LOGS\\RUN.LOG"));
  board.make_dirs("C:\\FILES\\UTILS");
  settings.ext1_args = "list 1 >C:\\FILES\\UTILS\\FILES.BBS";
  board.write_config("C:\\BBS", settings);
  InProcessDromlex dromlex(board, "C:\\BBS");
  dromlex.faults().fail(Fault().of(FileOperation::host_path).named("FILES.BBS").with(kAccessDenied));
  EXPECT_EQ(dromlex.run("C:\\LOGS\\RUN.LOG"), 0);
  EXPECT_EQ(log(), expected);
}

TEST_F(DromlexRun, SetupStartsTheConfigurationUtilityBesideDromlex) {
  const std::string bin = board.root() + "/bin";
  std::filesystem::create_directories(bin);
  std::filesystem::copy_file(std::string(DROMLEX_BIN_DIR) + "/dromlex", bin + "/dromlex");
  auto result = board.run_binary(bin + "/dromlex", {"SetUp"}, "C:\\BBS");
  EXPECT_EQ(result.exit_code, 2);
  EXPECT_NE(result.err.find("dromcfg was not found"), std::string::npos) << result.err;

  std::ofstream(bin + "/dromcfg") << "#!/bin/sh\necho \"configuring in $(pwd)\"\nexit 7\n";
  std::filesystem::permissions(bin + "/dromcfg", std::filesystem::perms::owner_all);
  result = board.run_binary(bin + "/dromlex", {"setup"}, "C:\\BBS");
  EXPECT_EQ(result.exit_code, 7);
  EXPECT_EQ(result.out, "configuring in " + board.host("C:\\BBS") + "\n");
  EXPECT_FALSE(board.exists("C:\\BBS\\SETUP"));
}

}  // namespace
}  // namespace dromlex::testing
