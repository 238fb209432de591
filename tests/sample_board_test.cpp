// The sample board of demo/, built by demo/build-board and run as the
// README's first command runs it: its whole log, its file base, what the
// external utilities wrote and what is left in the inbound directory. A
// change that alters any outcome of the sample shows here, so the sample
// cannot rot.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "common/number_format.h"
#include "tests/kit/expected_log.h"
#include "tests/kit/test_board.h"
#include "tests/kit/text_lines.h"

namespace dromlex::testing {
namespace {

using Lines = std::vector<std::string>;

// The log with the times masked; "{NAME}" stands for the size of the
// inbound file NAME as the log prints it, "{bytes}" for the total placed.
constexpr const char* kExpectedLog = R"(mm-dd-yy
~~~~~~~~
hh:mm:ss  >> Dromlex Firing up.
hh:mm:ss  !! DELETE MODE: Files and .TICs are deleted after processing.
hh:mm:ss  ** Processing AHEXEDIT.TIC (AllFix)
              File:  HEXEDIT.ARJ
              Size: {HEXEDIT.ARJ}
              Desc:  Hex editor
              From:  2:280/1
hh:mm:ss  -- Decompressing HEXEDIT.ARJ with Arj.Exe.
hh:mm:ss  @@ Searching HEXEDIT.ARJ for File_Id.Diz.
hh:mm:ss  $$ Performing virus scan on contents of HEXEDIT.ARJ with TBScan.Exe.
hh:mm:ss        TBScan.Exe reported no viruses found and no errors occurred.
hh:mm:ss  %% Moving HEXEDIT.ARJ to C:\FILES\UTILS.
hh:mm:ss  $$ Importing HEXEDIT.ARJ to your RemoteAccess filebase.
               Area.......:  1
               Uploaded By:  Sysop
hh:mm:ss  ** Processing AMISSING.TIC (AllFix)
hh:mm:ss  ?? LOSTFILE.ZIP was not found in the inbound directory!
                Renamed AMISSING.TIC to AMISSING.BIC.
hh:mm:ss  ** Processing ANEWUTIL.TIC (AllFix)
              File:  NEWUTIL.ZIP
              Size: {NEWUTIL.ZIP}
              Desc:  A new utility
              From:  1:100/10
hh:mm:ss  -- Decompressing NEWUTIL.ZIP with Pkunzip.Exe.
hh:mm:ss  @@ Searching NEWUTIL.ZIP for File_Id.Diz.
hh:mm:ss  $$ Performing virus scan on contents of NEWUTIL.ZIP with TBScan.Exe.
hh:mm:ss        TBScan.Exe reported no viruses found and no errors occurred.
hh:mm:ss  %% Moving NEWUTIL.ZIP to C:\FILES\DOSUTIL.
hh:mm:ss  $$ Importing NEWUTIL.ZIP to your RemoteAccess filebase.
               Area.......:  3
               Uploaded By:  Sysop
hh:mm:ss  $$ Killing file OLDUTIL.ZIP using Rafile.Exe.
hh:mm:ss  ** Processing BGAMES  .TIC (Filemgr GAMMA/0.31)
              File:  GAMES.ZIP
              Size: {GAMES.ZIP}
              Desc:  Games collection, volume 2
              From:  1:300/1
hh:mm:ss  -- Decompressing GAMES.ZIP with Pkunzip.Exe.
hh:mm:ss  @@ Searching GAMES.ZIP for File_Id.Diz.
hh:mm:ss  $$ Performing virus scan on contents of GAMES.ZIP with TBScan.Exe.
hh:mm:ss        TBScan.Exe reported no viruses found and no errors occurred.
hh:mm:ss  %% Moving GAMES.ZIP to C:\FILES\GAMES.
hh:mm:ss  $$ Importing GAMES.ZIP to your RemoteAccess filebase.
               Area.......:  2
               Uploaded By:  Sysop
hh:mm:ss  $$ Killing file GAMESV1.ZIP using Rafile.Exe.
hh:mm:ss  ** Processing GADVENT .TIC (Filemgr GAMMA/0.31)
              File:  ADVENT.LZH
              Size: {ADVENT.LZH}
              Desc:  Colossal cave adventure
              From:  1:300/1
hh:mm:ss  -- Decompressing ADVENT.LZH with Lha.Exe.
hh:mm:ss  @@ Searching ADVENT.LZH for File_Id.Diz.
hh:mm:ss  $$ Performing virus scan on contents of ADVENT.LZH with TBScan.Exe.
hh:mm:ss        TBScan.Exe reported no viruses found and no errors occurred.
hh:mm:ss  %% Moving ADVENT.LZH to C:\FILES\GAMES.
hh:mm:ss  $$ Importing ADVENT.LZH to your RemoteAccess filebase.
               Area.......:  2
               Uploaded By:  Sysop
hh:mm:ss  ** Processing TBADAREA.TIC (Tick v2.10)
              File:  STRANGE.ZIP
              Size: {STRANGE.ZIP}
              Desc:  An area this board does not carry
              From:  1:999/1
hh:mm:ss  -- Decompressing STRANGE.ZIP with Pkunzip.Exe.
hh:mm:ss  @@ Searching STRANGE.ZIP for File_Id.Diz.
hh:mm:ss  $$ Performing virus scan on contents of STRANGE.ZIP with TBScan.Exe.
hh:mm:ss        TBScan.Exe reported no viruses found and no errors occurred.
hh:mm:ss  ?? WAREZ was not specified in Dromlex.Cfg as a valid area!
               Renamed TBADAREA.TIC to TBADAREA.BAD.
hh:mm:ss  ?? TBROKEN .TIC could not be read (Input past end of file)!
               Renamed TBROKEN .TIC to TBROKEN .BAD.
hh:mm:ss  ** Processing TFREEGAM.TIC (Tick v2.10)
              File:  FREEGAME.ZIP
              Size: {FREEGAME.ZIP}
              Desc:  A free game, really
              From:  1:999/2
hh:mm:ss  -- Decompressing FREEGAME.ZIP with Pkunzip.Exe.
hh:mm:ss  @@ Searching FREEGAME.ZIP for File_Id.Diz.
hh:mm:ss  $$ Performing virus scan on contents of FREEGAME.ZIP with TBScan.Exe.
hh:mm:ss !!!    TBSCAN.EXE REPORTED FREEGAME.ZIP WAS INFECTED WITH A VIRUS!!
                     RENAMED TFREEGAM.TIC TO TFREEGAM.VIC.
                     RENAMED FREEGAME.ZIP TO FREEGAME.VIP.
hh:mm:ss  ** Processing TNODEDIF.TIC (Tick v2.00)
              File:  NODEDIFF.A45
              Size: {NODEDIFF.A45}
              Desc:  Weekly nodelist difference, zone 1
              From:  1:234/5
hh:mm:ss  -- Decompressing NODEDIFF.A45 to C:\NODELIST with Arj.Exe.
hh:mm:ss  %% Moving NODEDIFF.A45 to C:\FILES\NODEDIFF.
hh:mm:ss  ** Processing TUTILS  .TIC (Tick v2.10)
              File:  ARCVIEW2.ZIP
              Size: {ARCVIEW2.ZIP}
              Desc:  Archive viewer, lists zip, arj and lzh files
              From:  2:280/100
hh:mm:ss  -- Decompressing ARCVIEW2.ZIP with Pkunzip.Exe.
hh:mm:ss  @@ Searching ARCVIEW2.ZIP for File_Id.Diz.
hh:mm:ss  $$ Performing virus scan on contents of ARCVIEW2.ZIP with TBScan.Exe.
hh:mm:ss        TBScan.Exe reported no viruses found and no errors occurred.
hh:mm:ss  %% Moving ARCVIEW2.ZIP to C:\FILES\UTILS.
hh:mm:ss  $$ Importing ARCVIEW2.ZIP to your RemoteAccess filebase.
               Area.......:  1
               Uploaded By:  Sysop
hh:mm:ss  $$ Calling C:\BBS\FILESBBS.BAT.
hh:mm:ss  $$ Calling C:\BBS\ANNOUNCE.BAT.
hh:mm:ss  !! Process Successfully Completed.
                 Number of Tics Processed....:  8 
                 Bad Tics Processed..........:  3 
                 NodeDiffs Processed.........:  1 
                 Tics Reported Virus Infected:  1 
                 6 File(s) Moved/Copied, Totaling{bytes}bytes.
 
 )";

// The six files the run places. Their sizes add up to the {bytes} total, and their number must
// agree with the "6 File(s) Moved/Copied" line of the expected log. Eight TICs name a file that is
// present. STRANGE.ZIP (unknown area) and FREEGAME.ZIP (infected) are logged with a size but never
// placed, so 8 - 2 = 6. NODEDIFF.A45 counts here although it is moved without being imported into
// the file base.
const Lines kPlaced = {"HEXEDIT.ARJ", "NEWUTIL.ZIP", "GAMES.ZIP", "ADVENT.LZH", "NODEDIFF.A45", "ARCVIEW2.ZIP"};

// Builds the sample board afresh for each test and turns the log template into the exact text
// expected. The archives are made by the build script, so their sizes are measured on the built
// board instead of being written into the template.
class SampleBoard : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string script = std::string(DROMLEX_SOURCE_DIR) + "/demo/build-board";
    const auto built = board.run_binary(script, {board.host("C:\\"), DROMLEX_BIN_DIR}, "C:\\", {}, 120);
    // A fatal assertion, because googletest skips the test body after one in SetUp. Otherwise a
    // failed build would show up as a long list of log and directory differences. The script's own
    // output is printed as the reason.
    ASSERT_EQ(built.exit_code, 0) << built.out << built.err;
  }
  // Works only while the file still lies in C:\IN under its original name: file_size throws for a
  // missing file, which fails the test.
  long inbound_size(const std::string& name) const {
    return static_cast<long>(std::filesystem::file_size(board.host("C:\\IN\\" + name)));
  }
  // Has to be called before dromlex runs, since each size is read from the inbound directory,
  // which the run empties of placed files.
  std::string expected_log() const {
    std::string text = kExpectedLog;
    long bytes = 0;
    for (const std::string& name : kPlaced) bytes += inbound_size(name);
    // Every name with a {NAME} mark in the template: the six placed files plus STRANGE.ZIP and
    // FREEGAME.ZIP. LOSTFILE.ZIP must stay out, as it is not in the inbound directory and has no
    // size to read. A file added to the sample needs its name here as well, or its mark stays in
    // the expected text.
    for (const char* name : {"HEXEDIT.ARJ", "NEWUTIL.ZIP", "GAMES.ZIP", "ADVENT.LZH", "STRANGE.ZIP",
                             "FREEGAME.ZIP", "NODEDIFF.A45", "ARCVIEW2.ZIP"}) {
      text = replace_all(text, std::string("{") + name + "}", format_number(static_cast<float>(inbound_size(name))));
    }
    // The sizes are summed as whole numbers and converted to float once, so rounding cannot build
    // up over the additions. The template has no blank on either side of {bytes}, so any spacing
    // there has to come from format_number.
    text = replace_all(text, "{bytes}", format_number(static_cast<float>(bytes)));
    return text;
  }

  TestBoard board;
};

TEST_F(SampleBoard, EveryOutcomeOnce) {
  // Taken before the run: afterwards the placed files have left C:\IN and FREEGAME.ZIP is called
  // FREEGAME.VIP, so their sizes could no longer be read.
  const std::string expected = expected_log();
  // Bad and infected TICs are ordinary outcomes here: the exit code is still 0.
  const auto result = board.run("dromlex", {"C:\\LOGS\\DROMLEX.LOG"}, "C:\\BBS", {}, 120);
  EXPECT_EQ(result.exit_code, 0) << result.err;
  // Compared line by line, blanks included. The summary's count lines end in a blank and the
  // template closes with lines of a single blank, so an editor that strips trailing blanks breaks
  // the test. Of the ten TICs, 8 count as processed and 3 as bad; TBADAREA.TIC is in both counts.
  EXPECT_EQ(mask_times(board.read_lines("C:\\LOGS\\DROMLEX.LOG")), split_lines(expected, "\n"));

  // Five of the six placed files are listed, NODEDIFF.A45 being the one not imported. Only
  // NEWUTIL.ZIP shows the description from its TIC; the other four have a text that differs from
  // their log entry. OLDUTIL.ZIP and GAMESV1.ZIP, logged as killed, must not appear.
  const auto base = board.run("rafile", {"list"}, "C:\\BBS");
  EXPECT_EQ(split_lines(base.out, "\r\n"), (Lines{
      "; Area 1",
      "ARCVIEW2.ZIP ArcView 2.0 - views the contents of ZIP  ARJ and LZH archives. Freeware. ",
      "HEXEDIT.ARJ  HexEdit 1.3 - a small hex editor for files of any size. ",
      "; Area 2",
      "ADVENT.LZH   Colossal cave adventure  the original in LZH. ",
      "GAMES.ZIP    Games collection volume 2: ten classic text adventures. ",
      "; Area 3",
      "NEWUTIL.ZIP  A new utility",
  }));
  // The first utility's FILES.BBS of each area, the second one's flag.
  EXPECT_EQ(board.read_lines("C:\\FILES\\DOSUTIL\\FILES.BBS"), Lines{"NEWUTIL.ZIP  A new utility"});
  EXPECT_EQ(board.read_lines("C:\\BBS\\NEWFILES.FLG"), Lines{"dromlex placed new files "});

  // The TICs of placed files are gone, and each failure leaves its own trace. STRANGE.ZIP keeps
  // its name while its TIC becomes .BAD, whereas the infected pair is renamed on both sides. The
  // log pads short names to eight characters, so its "TBROKEN .BAD" is TBROKEN.BAD on disk.
  EXPECT_EQ(board.list("C:\\IN"),
            (Lines{"AMISSING.BIC", "FREEGAME.VIP", "STRANGE.ZIP", "TBADAREA.BAD", "TBROKEN.BAD", "TFREEGAM.VIC"}));
  EXPECT_EQ(board.list("C:\\FILES\\UTILS"), (Lines{"ARCVIEW2.ZIP", "FILES.BBS", "HEXEDIT.ARJ"}));
  EXPECT_EQ(board.list("C:\\FILES\\GAMES"), (Lines{"ADVENT.LZH", "FILES.BBS", "GAMES.ZIP"}));
  EXPECT_EQ(board.list("C:\\FILES\\DOSUTIL"), (Lines{"FILES.BBS", "NEWUTIL.ZIP"}));
  // No FILES.BBS here, unlike in the three directories whose files were imported.
  EXPECT_EQ(board.list("C:\\FILES\\NODEDIFF"), Lines{"NODEDIFF.A45"});
  // What came out of NODEDIFF.A45; the archive itself goes to C:\FILES\NODEDIFF and must not be
  // left here.
  EXPECT_EQ(board.list("C:\\NODELIST"), Lines{"NODEDIFF.045"});
  EXPECT_EQ(board.capture_files(), Lines{});
}

}  // namespace
}  // namespace dromlex::testing
