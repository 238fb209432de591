// End-to-end runs of dromlex over the file pipeline: presence test, size,
// detail block, not-scanned notice, area lookup, placement in COPY and
// DELETE mode, file-base import and replaced-file removal, each checked by
// the whole activity log (times masked), the board's files and the file base
// as `rafile list` prints it.


#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/number_format.h"
#include "tests/in_process_dromlex.h"
#include "tests/kit/expected_log.h"
#include "tests/kit/test_board.h"

namespace dromlex {
namespace {

using namespace testing;

// The level-2 lines of a FileMgr TIC that reaches its area: processing line,
// detail block and the not-scanned notice.
Lines opening(const std::string& tic, const std::string& file, long size, const std::string& desc) {
  return tic_opening(tic, file, size, desc) + Lines{not_scanned_line()};
}

class PipelineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    settings_.inbound_path = "C:\\IN";
    settings_.remove_replaced = "Y";
    for (const char* dir : {"C:\\BBS", "C:\\IN", "C:\\FILES\\GAMES", "C:\\FILES\\UTILS"}) {
      board_.make_dirs(dir);
    }
  }

  // A FileMgr TIC (its name does not begin with T or A) for `file`.
  void add_tic(const std::string& tic, const std::string& file, const std::string& area,
               const std::string& desc, const std::string& replaces = "") {
    Lines lines = {"File " + file};
    if (!replaces.empty()) lines.push_back("Replaces " + replaces);
    lines.insert(lines.end(), {"Desc " + desc, "Area " + area, "Crc 1A2B3C4D", "Origin 2:2/0",
                               "From 2:2/0", "Path 2:2/0 1703246400 Fri Dec 22 12:00:00 2023 UTC"});
    board_.write_lines("C:\\IN\\" + tic, lines);
  }

  void add_file(const std::string& dos_path, long size) {
    board_.write_file(dos_path, std::string(static_cast<std::size_t>(size), 'x'));
  }

  TestBoard::Result run(const std::map<std::string, std::string>& env = {}) {
    board_.write_config("C:\\BBS", settings_, areas_);
    TestBoard::Result result = board_.run("dromlex", {"C:\\BBS\\RUN.LOG"}, "C:\\BBS", env);
    EXPECT_TRUE(board_.capture_files().empty());
    return result;
  }

  Lines log() const { return mask_times(board_.read_lines("C:\\BBS\\RUN.LOG")); }

  // The file base of `area` as `rafile list` prints it, run from C:\BBS.
  std::string file_base(const std::string& area) const {
    return board_.run("rafile", {"list", area}, "C:\\BBS").out;
  }

  // Registers `name` (already in the area directory) in file-base area 1.
  void import_existing(const std::string& name, const std::string& desc) {
    board_.write_lines("C:\\FILES\\GAMES\\WRK.BBS", {name + " " + desc});
    ASSERT_EQ(board_.run("rafile", {"import", "1", "C:\\FILES\\GAMES\\WRK.BBS"}, "C:\\BBS").exit_code, 0);
    std::filesystem::remove(board_.host("C:\\FILES\\GAMES\\WRK.BBS"));
  }

  TestBoard board_;
  Settings settings_ = testing::basic_settings();
  std::vector<AreaEntry> areas_ = {{"GAMES", "1", "", "C:\\FILES\\GAMES"},
                                   {"UTILS", "", "", "C:\\FILES\\UTILS\\"}};
};

TEST_F(PipelineTest, DeleteModeImportsAndKillsAPlainReplacedFile) {
  settings_.file_mode = "DELETE";
  add_file("C:\\FILES\\GAMES\\OLD.ZIP", 10);
  import_existing("OLD.ZIP", "The old game");
  add_file("C:\\IN\\NEW.ZIP", 1234);
  add_tic("B0000001.TIC", "NEW.ZIP", "games", "Great game", "OLD.ZIP");
  EXPECT_EQ(run().exit_code, 0);
  EXPECT_EQ(log(), whole_log("DELETE",
                           opening("B0000001.TIC", "NEW.ZIP", 1234, "Great game") +
                               Lines{"hh:mm:ss  %% Moving NEW.ZIP to C:\\FILES\\GAMES.",
                                     "hh:mm:ss  $$ Importing NEW.ZIP to your RemoteAccess filebase.",
                                     "               Area.......:  1",
                                     "hh:mm:ss  $$ Killing file OLD.ZIP using Rafile.Exe."},
                           {1, 0, 0, 0, 1, 1234}));
  EXPECT_EQ(board_.list("C:\\IN"), Lines{});
  EXPECT_EQ(board_.list("C:\\FILES\\GAMES"), Lines{"NEW.ZIP"});
  EXPECT_EQ(file_base("1"), "NEW.ZIP      Great game\r\n");
}

// DOS names have no case: a Replaces line naming the delivered file in
// other letters, or a pattern that matches it, must not kill the only copy.
TEST_F(PipelineTest, ReplacesNeverKillsTheFileJustDelivered) {
  settings_.file_mode = "DELETE";
  settings_.log_level = "1";
  add_file("C:\\IN\\NEW.ZIP", 10);
  add_file("C:\\IN\\NEW2.ZIP", 20);
  add_tic("B1.TIC", "NEW.ZIP", "GAMES", "Lower case", "new.zip");
  add_tic("B2.TIC", "NEW2.ZIP", "GAMES", "Pattern", "NEW2.*");
  EXPECT_EQ(run().exit_code, 0);
  EXPECT_EQ(board_.list("C:\\IN"), Lines{});
  EXPECT_EQ(board_.list("C:\\FILES\\GAMES"), (Lines{"NEW.ZIP", "NEW2.ZIP"}));
  EXPECT_EQ(file_base("1"), "NEW.ZIP      Lower case\r\nNEW2.ZIP     Pattern\r\n");
  for (const std::string& line : log()) EXPECT_EQ(line.find("Killing"), std::string::npos) << line;
}

TEST_F(PipelineTest, CopyModeImportsWithUploaderAndKillsByPattern) {
  // With thousands separators the listing of 123.ZIP (1,123,000 bytes)
  // holds the item "123", the comparison text of the pattern 123.*.
  settings_.uploaded_by_enabled = "Y";
  areas_ = {{"GAMES", "1", "John Doe", "C:\\FILES\\GAMES"}};
  add_file("C:\\FILES\\GAMES\\123.ZIP", 1123000);
  import_existing("123.ZIP", "Old release");
  add_file("C:\\IN\\124.ZIP", 99);
  add_tic("B0000002.TIC", "124.ZIP", "GAMES", "New release", "123.*");
  EXPECT_EQ(run({{"DOS_VERSION", "6"}}).exit_code, 0);
  EXPECT_EQ(log(), whole_log("COPY",
                           opening("B0000002.TIC", "124.ZIP", 99, "New release") +
                               Lines{"hh:mm:ss  %% Copying 124.ZIP to C:\\FILES\\GAMES.",
                                     "hh:mm:ss  $$ Importing 124.ZIP to your RemoteAccess filebase.",
                                     "               Area.......:  1",
                                     "               Uploaded By:  John Doe",
                                     "hh:mm:ss  $$ Killing file 123.* using Rafile.Exe."},
                           {1, 0, 0, 0, 1, 99}));
  EXPECT_EQ(board_.list("C:\\IN"), (Lines{"124.ZIP", "B0000002.TIC"}));
  EXPECT_EQ(board_.list("C:\\FILES\\GAMES"), Lines{"124.ZIP"});
  EXPECT_EQ(file_base("1"), "124.ZIP      New release\r\n");
}

// "Replaces nodelist.*" for NODELIST.A19 removes the older nodelists of
// the area, in the file base and on disk, each by its name, and never the
// one just placed; a file of the area that only looks like one (another
// area's entry) is not in the base and stays.
TEST_F(PipelineTest, PatternReplacesRemovesOlderFilesButNeverTheNewOne) {
  for (const char* old : {"NODELIST.A05", "NODELIST.A12"}) {
    add_file(std::string("C:\\FILES\\GAMES\\") + old, 5000);
    import_existing(old, "Old nodelist");
  }
  add_file("C:\\FILES\\GAMES\\NODELIST.TXT", 10);
  add_file("C:\\FILES\\GAMES\\OTHER.ZIP", 10);
  import_existing("OTHER.ZIP", "Other");
  add_file("C:\\IN\\NODELIST.A19", 5000);
  // As a Unix ticker writes it: DOS names have no case.
  add_tic("B0000003.TIC", "NODELIST.A19", "GAMES", "Nodelist", "nodelist.*");
  settings_.log_level = "1";
  EXPECT_EQ(run().exit_code, 0);
  EXPECT_EQ(log(), whole_log("COPY",
                           Lines{"              File:  NODELIST.A19", "              Size:  5000 ",
                                 "              Desc:  Nodelist", "              From:  2:2/0", not_scanned_line(),
                                 "hh:mm:ss  %% Copying NODELIST.A19 to C:\\FILES\\GAMES.",
                                 "hh:mm:ss  $$ Importing NODELIST.A19 to your RemoteAccess filebase.",
                                 "hh:mm:ss  $$ Killing file NODELIST.A05 using Rafile.Exe.",
                                 "hh:mm:ss  $$ Killing file NODELIST.A12 using Rafile.Exe.",
                                 "hh:mm:ss  $$ Killing file NODELIST.TXT using Rafile.Exe."},
                           {1, 0, 0, 0, 1, 5000}));
  EXPECT_EQ(board_.list("C:\\FILES\\GAMES"), (Lines{"NODELIST.A19", "NODELIST.TXT", "OTHER.ZIP"}));
  EXPECT_EQ(file_base("1"), "NODELIST.A19 Nodelist\r\nOTHER.ZIP    Other\r\n");
}

// Patterns that would empty an area remove nothing, whatever the area holds.
TEST_F(PipelineTest, PatternsThatWouldEmptyAnAreaRemoveNothing) {
  settings_.log_level = "1";
  add_file("C:\\FILES\\GAMES\\OLD.ZIP", 10);
  import_existing("OLD.ZIP", "Old");
  const char* patterns[] = {"*", "*.*", "?.*", "??????.*", "A*.*", "OL*", "*.Z*"};
  int n = 0;
  for (const char* pattern : patterns) {
    const std::string file = "NEW" + std::to_string(++n) + ".ZIP";
    add_file("C:\\IN\\" + file, 5);
    add_tic("B" + std::to_string(n) + ".TIC", file, "GAMES", "New", pattern);
  }
  EXPECT_EQ(run().exit_code, 0);
  for (const std::string& line : log()) EXPECT_EQ(line.find("Killing"), std::string::npos) << line;
  EXPECT_TRUE(board_.exists("C:\\FILES\\GAMES\\OLD.ZIP"));
  EXPECT_NE(file_base("1").find("OLD.ZIP"), std::string::npos);
}

TEST_F(PipelineTest, MissingFileAmongGoodOnesRebuildsTheListAndOffersNothingTwice) {
  settings_.file_mode = "DELETE";
  add_file("C:\\IN\\ONE.ZIP", 1);
  add_file("C:\\IN\\THREE.ZIP", 3);
  add_tic("B1.TIC", "ONE.ZIP", "GAMES", "One");
  add_tic("B2.TIC", "TWO.ZIP", "GAMES", "Two");
  add_tic("B3.TIC", "THREE.ZIP", "GAMES", "Three");
  EXPECT_EQ(run().exit_code, 0);
  Lines placed_one = {"hh:mm:ss  %% Moving ONE.ZIP to C:\\FILES\\GAMES.",
                      "hh:mm:ss  $$ Importing ONE.ZIP to your RemoteAccess filebase.",
                      "               Area.......:  1"};
  Lines missing_two = {"hh:mm:ss  ** Processing B2      .TIC (Filemgr GAMMA/0.31)",
                       "hh:mm:ss  ?? TWO.ZIP was not found in the inbound directory!",
                       "                Renamed B2      .TIC to B2      .BIC."};
  Lines placed_three = {"hh:mm:ss  %% Moving THREE.ZIP to C:\\FILES\\GAMES.",
                        "hh:mm:ss  $$ Importing THREE.ZIP to your RemoteAccess filebase.",
                        "               Area.......:  1"};
  EXPECT_EQ(log(), whole_log("DELETE",
                           opening("B1      .TIC", "ONE.ZIP", 1, "One") + placed_one + missing_two +
                               opening("B3      .TIC", "THREE.ZIP", 3, "Three") + placed_three,
                           {2, 1, 0, 0, 2, 4}));
  EXPECT_EQ(board_.list("C:\\IN"), Lines{"B2.BIC"});
  EXPECT_EQ(file_base("1"), "ONE.ZIP      One\r\nTHREE.ZIP    Three\r\n");
}

TEST_F(PipelineTest, UnconfiguredAreaAndTagInAnotherCaseBecomeBad) {
  areas_.push_back({"Files", "3", "", "C:\\FILES\\GAMES"});
  add_file("C:\\IN\\A.ZIP", 10);
  add_file("C:\\IN\\B.ZIP", 20);
  add_tic("B1.TIC", "A.ZIP", "NOWHERE", "Lost");
  add_tic("B2.TIC", "B.ZIP", "files", "Wrong case");
  EXPECT_EQ(run().exit_code, 0);
  auto bad = [](const std::string& tic, const std::string& area) {
    return Lines{"hh:mm:ss  ?? " + area + " was not specified in Dromlex.Cfg as a valid area!",
                 "               Renamed " + tic + ".TIC to " + tic + ".BAD."};
  };
  EXPECT_EQ(log(), whole_log("COPY",
                           opening("B1      .TIC", "A.ZIP", 10, "Lost") + bad("B1      ", "NOWHERE") +
                               opening("B2      .TIC", "B.ZIP", 20, "Wrong case") + bad("B2      ", "FILES"),
                           {2, 2, 0, 0, 0, 0}));
  EXPECT_EQ(board_.list("C:\\IN"), (Lines{"A.ZIP", "B.ZIP", "B1.BAD", "B2.BAD"}));
  EXPECT_EQ(board_.list("C:\\FILES\\GAMES"), Lines{});
}

TEST_F(PipelineTest, EmptyRaNumberPlacesWithoutImport) {
  settings_.file_mode = "DELETE";
  add_file("C:\\IN\\TOOL.ZIP", 77);
  add_tic("B1.TIC", "TOOL.ZIP", "UTILS", "A tool", "OLD.ZIP");
  add_file("C:\\FILES\\UTILS\\OLD.ZIP", 5);
  EXPECT_EQ(run().exit_code, 0);
  EXPECT_EQ(log(), whole_log("DELETE",
                           opening("B1      .TIC", "TOOL.ZIP", 77, "A tool") +
                               Lines{"hh:mm:ss  %% Moving TOOL.ZIP to C:\\FILES\\UTILS."},
                           {1, 0, 0, 0, 1, 77}));
  EXPECT_EQ(board_.list("C:\\IN"), Lines{});
  EXPECT_EQ(board_.list("C:\\FILES\\UTILS"), (Lines{"OLD.ZIP", "TOOL.ZIP"}));
  EXPECT_EQ(file_base("1"), "");
}

TEST_F(PipelineTest, NamesThatAreNoPlainInboundFileCountAsMissing) {
  const Lines names = {"..", ".", "a>b", "a|b", "C:X", "\\X", "*.*", "LINK.ZIP"};
  add_file("C:\\IN\\TARGET.ZIP", 10);
  add_file("C:\\X", 10);
  std::filesystem::create_symlink(board_.host("C:\\IN\\TARGET.ZIP"), board_.host("C:\\IN\\LINK.ZIP"));
  for (std::size_t i = 0; i < names.size(); ++i) {
    add_tic("B" + std::to_string(i) + ".TIC", names[i], "GAMES", "Bad name");
  }
  settings_.log_level = "1";
  EXPECT_EQ(run().exit_code, 0);
  EXPECT_EQ(log(), whole_log("COPY", {}, {0, static_cast<int>(names.size()), 0, 0, 0, 0}));
  EXPECT_EQ(board_.list("C:\\IN"), (Lines{"B0.BIC", "B1.BIC", "B2.BIC", "B3.BIC", "B4.BIC", "B5.BIC",
                                          "B6.BIC", "B7.BIC", "LINK.ZIP", "TARGET.ZIP"}));
  EXPECT_EQ(board_.list("C:\\FILES\\GAMES"), Lines{});
}

// A file base that rafile cannot use (here a damaged one): the import
// fails, so in DELETE mode file and TIC stay in the inbound directory for
// the next run, the replaced file stays, and the log says what failed.
TEST_F(PipelineTest, FailedImportKeepsFileAndTicInTheInbound) {
  settings_.file_mode = "DELETE";
  settings_.log_level = "1";
  board_.write_file("C:\\BBS\\FILEBASE.DB", "This is no file base at all, just text that SQLite refuses.");
  add_file("C:\\FILES\\GAMES\\OLD.ZIP", 10);
  add_file("C:\\IN\\NEW.ZIP", 20);
  add_tic("B1.TIC", "NEW.ZIP", "GAMES", "New", "OLD.ZIP");
  EXPECT_EQ(run().exit_code, 0);
  EXPECT_EQ(log(), whole_log("DELETE",
                           Lines{"              File:  NEW.ZIP", "              Size:  20 ",
                                 "              Desc:  New", "              From:  2:2/0", not_scanned_line(),
                                 "hh:mm:ss  %% Moving NEW.ZIP to C:\\FILES\\GAMES.",
                                 "hh:mm:ss  $$ Importing NEW.ZIP to your RemoteAccess filebase.",
                                 "hh:mm:ss  ?? Rafile.Exe could not import NEW.ZIP to your RemoteAccess filebase "
                                 "(errorlevel 3); NEW.ZIP and B1      .TIC stay in the inbound directory."},
                           {1, 0, 0, 0, 1, 20}));
  EXPECT_EQ(board_.list("C:\\IN"), (Lines{"B1.TIC", "NEW.ZIP"}));
  EXPECT_EQ(board_.list("C:\\FILES\\GAMES"), (Lines{"NEW.ZIP", "OLD.ZIP"}));
}

// A file that changes while its TIC is handled (a mailer still writing
// it; here the import appends to it) is not published: its copy and its
// file-base entry are taken back, nothing is deleted in DELETE mode, and
// file and TIC stay for the next run, which places the whole file. (The
// stand-in for rafile appends again when the take-back runs it.)
TEST_F(PipelineTest, FileThatChangesWhileHandledIsNotDeleted) {
  settings_.file_mode = "DELETE";
  settings_.log_level = "0";
  board_.write_lines("C:\\BBS\\RAFILE.BAT", {"@echo off", "echo more>>C:\\IN\\NEW.TXT"});
  board_.write_file("C:\\IN\\NEW.TXT", "first part\r\n");
  add_tic("B1.TIC", "NEW.TXT", "GAMES", "Growing");
  EXPECT_EQ(run().exit_code, 0);
  EXPECT_EQ(log(), whole_log("DELETE",
                             Lines{not_scanned_line(),
                                   "hh:mm:ss  ?? NEW.TXT changed after it was placed; its copy in C:\\FILES\\GAMES "
                                   "and its file-base entry were taken back; NEW.TXT and B1      .TIC stay in the "
                                   "inbound directory."},
                             {1, 0, 0, 0, 0, 0}));
  EXPECT_EQ(board_.list("C:\\IN"), (Lines{"B1.TIC", "NEW.TXT"}));
  EXPECT_TRUE(board_.list("C:\\FILES\\GAMES").empty());
  EXPECT_EQ(board_.read_file("C:\\IN\\NEW.TXT"), "first part\r\nmore\r\nmore\r\n");
}

// A TIC may not announce the processor's own files: the TIC list, another
// TIC (in any case), a file of the TIC family. Each counts as missing.
TEST_F(PipelineTest, ProcessorFilesAndTicNamesCountAsMissing) {
  settings_.log_level = "1";
  add_tic("B1.TIC", "TICFILE.DAT", "GAMES", "The TIC list");
  add_tic("B2.TIC", "b4.tic", "GAMES", "Another TIC");
  add_tic("B3.TIC", "OLD.BAD", "GAMES", "A bad TIC");
  board_.write_file("C:\\IN\\OLD.BAD", "a set-aside TIC");
  add_file("C:\\IN\\REAL.ZIP", 5);
  add_tic("B4.TIC", "REAL.ZIP", "GAMES", "Real");
  EXPECT_EQ(run().exit_code, 0);
  EXPECT_EQ(board_.list("C:\\IN"), (Lines{"B1.BIC", "B2.BIC", "B3.BIC", "B4.TIC", "OLD.BAD", "REAL.ZIP"}));
  EXPECT_EQ(board_.list("C:\\FILES\\GAMES"), Lines{"REAL.ZIP"});
  EXPECT_EQ(file_base("1"), "REAL.ZIP     Real\r\n");
}

// Where the file system has no rename that cannot replace (NFS, CIFS), the
// renames to .DIC, .BIC and .BAD are made by link and unlink: they work,
// and a name that is taken is never replaced.
TEST_F(PipelineTest, RenamesWithoutTheRenameFlagWorkAndNeverReplace) {
  settings_.log_level = "0";
  areas_ = {{"GAMES", "1", "", "C:\\FILES\\GAMES"}};
  struct Taken {
    const char* tic;
    const char* file;
    const char* area;
    const char* taken;  // a file of the TIC's new name, or ""
  };
  const std::vector<Taken> tics = {{"B1.TIC", "NEW.ZIP", "GAMES", ""},  {"B2.TIC", "", "GAMES", ""},
                                   {"B3.TIC", "ELSE.ZIP", "NOWHERE", ""}, {"B4.TIC", "", "GAMES", "B4.BIC"},
                                   {"B5.TIC", "MORE.ZIP", "NOWHERE", "B5.BAD"}, {"B6.TIC", "SIX.ZIP", "GAMES", "B6.DIC"}};
  for (const Taken& t : tics) {
    if (*t.file) add_file(std::string("C:\\IN\\") + t.file, 3);
    add_tic(t.tic, *t.file ? t.file : "GONE.ZIP", t.area, "A file");
    if (*t.taken) board_.write_file(std::string("C:\\IN\\") + t.taken, "someone else's");
  }
  board_.write_config("C:\\BBS", settings_, areas_);
  const int before = InProcessDromlex::renames_without_flag();
  InProcessDromlex dromlex(board_, "C:\\BBS", ScanEngineOptions::of_this_system(), {.without_rename_flag = true});
  EXPECT_EQ(dromlex.run("C:\\BBS\\RUN.LOG"), 0);
  EXPECT_GT(InProcessDromlex::renames_without_flag(), before);
  EXPECT_EQ(board_.list("C:\\IN"), (Lines{"B1.TIC", "B2.BIC", "B3.BAD", "B4.BIC", "B4.TIC", "B5.BAD", "B5.TIC",
                                           "B6.DIC", "B6.TIC", "ELSE.ZIP", "MORE.ZIP", "NEW.ZIP", "SIX.ZIP"}));
  for (const char* taken : {"B4.BIC", "B5.BAD", "B6.DIC"}) {
    EXPECT_EQ(board_.read_file(std::string("C:\\IN\\") + taken), "someone else's") << taken;
  }
  EXPECT_EQ(file_base("1"), "NEW.ZIP      A file\r\nSIX.ZIP      A file\r\n");
  const Lines logged = log();
  EXPECT_NE(std::find(logged.begin(), logged.end(),
                      "hh:mm:ss  ?? GONE.ZIP was not found in the inbound directory! Could not rename B4      .TIC "
                      "to B4      .BIC; it stays as it is."),
            logged.end());
}

// A TIC that keeps its name (its copy failed, or its .DIC name is taken)
// is handled once in a run, even when a missing file rebuilds the list
// after it; a refused rename is told in one line.
TEST_F(PipelineTest, NoTicIsOfferedTwiceInARun) {
  settings_.log_level = "0";
  std::filesystem::create_directory(board_.host("C:\\FILES\\GAMES\\BIG.ZIP"));  // the copy fails
  add_file("C:\\IN\\BIG.ZIP", 30);
  add_tic("B1.TIC", "BIG.ZIP", "GAMES", "Big");
  add_file("C:\\IN\\TAKEN.ZIP", 10);
  add_tic("B2.TIC", "TAKEN.ZIP", "GAMES", "Taken");
  board_.write_file("C:\\IN\\B2.DIC", "no TIC of ours");
  add_tic("B3.TIC", "GONE.ZIP", "GAMES", "Gone");
  EXPECT_EQ(run().exit_code, 0);
  EXPECT_EQ(log(), whole_log("COPY",
                           Lines{not_scanned_line(),
                                 "hh:mm:ss  ?? Could not copy BIG.ZIP to C:\\FILES\\GAMES; BIG.ZIP and B1      .TIC "
                                 "stay in the inbound directory.",
                                 not_scanned_line(),
                                 "hh:mm:ss  ?? Could not rename B2      .TIC to B2      .DIC; it stays as it is."},
                           {2, 1, 0, 0, 1, 10}));
  EXPECT_EQ(board_.list("C:\\IN"), (Lines{"B1.TIC", "B2.DIC", "B2.TIC", "B3.BIC", "BIG.ZIP", "TAKEN.ZIP"}));
  EXPECT_EQ(board_.read_file("C:\\IN\\B2.DIC"), "no TIC of ours");
  EXPECT_EQ(file_base("1"), "TAKEN.ZIP    Taken\r\n");
}

// COPY mode gives .TIC back to the TICs it renamed, and to those that a run
// stopped before its completion left as .DIC (before its listing, so that
// it handles them), and to nothing else.
TEST_F(PipelineTest, CopyModeRestoresOnlyItsOwnTics) {
  settings_.log_level = "0";
  board_.write_file("C:\\IN\\WORDS.DIC", "a dictionary");
  // Left by a stopped run: its TIC is handled by this run (the stopped one
  // may have placed its file without importing it).
  add_tic("STALE.DIC", "OLD.ZIP", "GAMES", "Stale");
  add_file("C:\\IN\\OLD.ZIP", 3);
  board_.write_lines("C:\\IN\\DICFILE.DAT", {"STALE.TIC"});
  add_file("C:\\IN\\NEW.ZIP", 4);
  add_tic("B1.TIC", "NEW.ZIP", "GAMES", "New");
  EXPECT_EQ(run().exit_code, 0);
  EXPECT_EQ(board_.list("C:\\IN"), (Lines{"B1.TIC", "NEW.ZIP", "OLD.ZIP", "STALE.TIC", "WORDS.DIC"}));
  EXPECT_EQ(board_.list("C:\\FILES\\GAMES"), (Lines{"NEW.ZIP", "OLD.ZIP"}));
  EXPECT_EQ(board_.read_file("C:\\IN\\WORDS.DIC"), "a dictionary");
}

// The size read from real "dir" listings of both styles.
TEST_F(PipelineTest, SizeFromTheListingInBothStyles) {
  const std::vector<long> sizes = {0, 123, 1234, 999999, 1234567, 123456789};
  settings_.log_level = "1";
  areas_ = {{"GAMES", "", "", "C:\\FILES\\GAMES"}};
  for (const char* version : {"5", "6"}) {
    SCOPED_TRACE(std::string("DOS_VERSION=") + version);
    for (std::size_t i = 0; i < sizes.size(); ++i) {
      std::string name = "S" + std::to_string(i) + ".DAT";
      std::filesystem::path host = board_.host("C:\\IN\\" + name);
      board_.write_file("C:\\IN\\" + name, "");
      std::filesystem::resize_file(host, static_cast<std::uintmax_t>(sizes[i]));  // sparse
      add_tic("B" + std::to_string(i) + ".TIC", name, "GAMES", "Size");
    }
    std::filesystem::remove(board_.host("C:\\BBS\\RUN.LOG"));
    EXPECT_EQ(run({{"DOS_VERSION", version}}).exit_code, 0);
    Lines size_lines;
    for (const std::string& line : log()) {
      if (line.rfind("              Size:", 0) == 0) size_lines.push_back(line);
    }
    Lines expected;
    for (long size : sizes) expected.push_back("              Size: " + format_number(static_cast<float>(size)));
    EXPECT_EQ(size_lines, expected);
    for (const std::string& name : board_.list("C:\\FILES\\GAMES")) {
      std::filesystem::remove(board_.host("C:\\FILES\\GAMES\\" + name));
    }
    for (const std::string& name : board_.list("C:\\IN")) {
      std::filesystem::remove(board_.host("C:\\IN\\" + name));
    }
  }
}

// A copy that cannot be made leaves TIC and file in the inbound directory in
// either mode, says so and counts nothing; the next TIC is still placed.
class FailedCopyTest : public PipelineTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(FailedCopyTest, LeavesTicAndFileForTheNextRun) {
  settings_.file_mode = GetParam();
  const char* verb = settings_.file_mode == "DELETE" ? "Moving" : "Copying";
  std::filesystem::create_directory(board_.host("C:\\FILES\\GAMES\\BIG.ZIP"));  // in the way
  add_file("C:\\IN\\BIG.ZIP", 3000);
  add_file("C:\\IN\\SMALL.ZIP", 30);
  add_tic("B1.TIC", "BIG.ZIP", "GAMES", "Big");
  add_tic("B2.TIC", "SMALL.ZIP", "GAMES", "Small");
  EXPECT_EQ(run().exit_code, 0);
  EXPECT_EQ(log(), whole_log(settings_.file_mode,
                           opening("B1      .TIC", "BIG.ZIP", 3000, "Big") +
                               Lines{std::string("hh:mm:ss  %% ") + verb + " BIG.ZIP to C:\\FILES\\GAMES.",
                                     "hh:mm:ss  ?? Could not copy BIG.ZIP to C:\\FILES\\GAMES; BIG.ZIP and "
                                     "B1      .TIC stay in the inbound directory."} +
                               opening("B2      .TIC", "SMALL.ZIP", 30, "Small") +
                               Lines{std::string("hh:mm:ss  %% ") + verb + " SMALL.ZIP to C:\\FILES\\GAMES.",
                                     "hh:mm:ss  $$ Importing SMALL.ZIP to your RemoteAccess filebase.",
                                     "               Area.......:  1"},
                           {2, 0, 0, 0, 1, 30}));
  Lines inbound = {"B1.TIC", "BIG.ZIP"};
  if (settings_.file_mode == "COPY") inbound = {"B1.TIC", "B2.TIC", "BIG.ZIP", "SMALL.ZIP"};
  EXPECT_EQ(board_.list("C:\\IN"), inbound);
  EXPECT_EQ(file_base("1"), "SMALL.ZIP    Small\r\n");
}

INSTANTIATE_TEST_SUITE_P(BothModes, FailedCopyTest, ::testing::Values("COPY", "DELETE"));

}  // namespace
}  // namespace dromlex
