// End-to-end runs of dromlex over TICs of today's producers: read by their
// keywords (any order, any case, LF line ends, Ldesc, several Replaces),
// checked against their Size and Crc, taken back from .BIC when their file
// comes later, long names, and the TIC passwords and rights of DROMLEX.LNK.
// Each checked by the activity log (times masked), the board's files and
// the file base as `rafile list` prints it.

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/kit/expected_log.h"
#include "tests/kit/keyword_tic_kit.h"
#include "tests/kit/test_board.h"

namespace dromlex {
namespace {

using namespace testing;

std::string to_upper(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

std::string with_ends(const Lines& lines, const char* end) {
  std::string text;
  for (const std::string& line : lines) text += line + end;
  return text;
}

// A TIC in the order one widely used current producer writes it.
Lines producer_tic(const std::string& file, const std::string& bytes, const std::string& area, const Lines& body,
                   const std::string& password = "SECRET") {
  Lines lines = {"Created by HTick, written by the ticker's authors", "File " + file, "Area " + area,
                 "Areadesc Files of " + area};
  lines.insert(lines.end(), body.begin(), body.end());
  lines.insert(lines.end(), {"From 2:5020/1", "To 2:5020/2", "Origin 2:5020/1", "Size " + std::to_string(bytes.size()),
                             "Date 1703246400", "Crc " + crc32_hex(bytes, true),
                             "Path 2:5020/1 1703246400 Fri Dec 22 12:00:00 2023 UTC", "Seenby 2:5020/2",
                             "Pw " + password});
  return lines;
}

// The same values in the keyword order of the TIC standard.
Lines standard_tic(const std::string& file, const std::string& bytes, const std::string& area, const Lines& body,
                   const std::string& from = "2:5020/1", const std::string& password = "SECRET") {
  Lines lines = {"Area " + area, "Areadesc Files of " + area, "Origin " + from, "From " + from, "To 2:5020/2",
                 "File " + file, "Size " + std::to_string(bytes.size()), "Date 1703246400"};
  lines.insert(lines.end(), body.begin(), body.end());
  lines.insert(lines.end(), {"Crc " + crc32_hex(bytes), "Created by a ticker", "Path " + from + " 1703246400",
                             "Seenby 2:5020/2", "Pw " + password});
  return lines;
}

class KeywordTics : public ::testing::Test {
 protected:
  void SetUp() override {
    settings_.inbound_path = "C:\\IN";
    settings_.file_mode = "DELETE";
    settings_.remove_replaced = "Y";
    for (const char* dir : {"C:\\BBS", "C:\\IN", "C:\\FILES\\NODEDIFF", "C:\\FILES\\UTILS"}) board_.make_dirs(dir);
  }

  TestBoard::Result run() {
    board_.write_config("C:\\BBS", settings_, areas_);
    TestBoard::Result result = board_.run("dromlex", {"C:\\BBS\\RUN.LOG"}, "C:\\BBS");
    EXPECT_TRUE(board_.capture_files().empty());
    return result;
  }

  // The last run's lines of the activity log, from its mode line on.
  Lines last_run() const { return last_run_block(mask_times(board_.read_lines("C:\\BBS\\RUN.LOG"))); }

  std::string file_base(const std::string& area) const { return board_.run("rafile", {"list", area}, "C:\\BBS").out; }

  void import_existing(const std::string& dos_dir, const std::string& name, const std::string& area) {
    import_into_file_base(board_, "C:\\BBS", dos_dir, name, area);
  }

  TestBoard board_;
  Settings settings_ = basic_settings();
  std::vector<AreaEntry> areas_ = {{"NODEDIFF", "1", "", "C:\\FILES\\NODEDIFF"},
                                   {"UTILS", "2", "", "C:\\FILES\\UTILS"}};
};

// A producer's TIC with LF line ends under a hex name in lower case, and a
// TIC in the standard's order with CR LF, each with its replaced files.
TEST_F(KeywordTics, TicsOfTodaysProducersArePlacedImportedAndReplace) {
  import_existing("C:\\FILES\\NODEDIFF", "NODEDIFF.A38", "1");
  import_existing("C:\\FILES\\UTILS", "TOOLS1.ZIP", "2");
  import_existing("C:\\FILES\\UTILS", "TOOLS2.ZIP", "2");
  const std::string diff(300, 'd');
  const std::string tools(700, 't');
  board_.write_file("C:\\IN\\nodediff.a45", diff);
  board_.write_file("C:\\IN\\tools3.zip", tools);
  board_.write_file("C:\\IN\\0f3a9b12.tic",
                    with_ends(producer_tic("nodediff.a45", diff, "nodediff",
                                           {"Desc Nodelist difference, day 045", "Replaces nodediff.a38"}),
                              "\n"));
  board_.write_file("C:\\IN\\a1b2c3d4.tic",
                    with_ends(standard_tic("tools3.zip", tools, "Utils",
                                           {"Desc Tools, third release", "Ldesc Needs a 386", "Ldesc and DOS 5",
                                            "Replaces TOOLS1.ZIP", "Replaces tools2.zip"}),
                              "\r\n"));
  const auto result = run();
  ASSERT_EQ(result.exit_code, 0) << result.err;
  EXPECT_EQ(last_run(),
            (Lines{mode_line("DELETE"),
                   "hh:mm:ss  ** Processing 0F3A9B12.TIC (read by keywords)",
                   "              File:  nodediff.a45",
                   "              Size:  300 ",
                   "              Desc:  Nodelist difference, day 045",
                   "              From:  2:5020/1",
                   not_scanned_line(),
                   "hh:mm:ss  %% Moving nodediff.a45 to C:\\FILES\\NODEDIFF.",
                   "hh:mm:ss  $$ Importing nodediff.a45 to your RemoteAccess filebase.",
                   "               Area.......:  1",
                   "hh:mm:ss  $$ Killing file nodediff.a38 using Rafile.Exe.",
                   "hh:mm:ss  ** Processing A1B2C3D4.TIC (read by keywords)",
                   "              File:  tools3.zip",
                   "              Size:  700 ",
                   "              Desc:  Tools, third release, Needs a 386, and DOS 5",
                   "              From:  2:5020/1",
                   not_scanned_line(),
                   "hh:mm:ss  %% Moving tools3.zip to C:\\FILES\\UTILS.",
                   "hh:mm:ss  $$ Importing tools3.zip to your RemoteAccess filebase.",
                   "               Area.......:  2",
                   "hh:mm:ss  $$ Killing file TOOLS1.ZIP using Rafile.Exe.",
                   "hh:mm:ss  $$ Killing file tools2.zip using Rafile.Exe."}));
  EXPECT_EQ(board_.list("C:\\IN"), Lines{});
  EXPECT_EQ(board_.list("C:\\FILES\\NODEDIFF"), Lines{"NODEDIFF.A45"});
  EXPECT_EQ(board_.list("C:\\FILES\\UTILS"), Lines{"TOOLS3.ZIP"});
  EXPECT_EQ(file_base("1"), "NODEDIFF.A45 Nodelist difference, day 045\r\n");
  EXPECT_EQ(file_base("2"), "TOOLS3.ZIP   Tools, third release, Needs a 386, and DOS 5\r\n");
}

// A file that does not match its TIC is neither placed nor deleted, and
// its TIC waits; a long name stays in the inbound and its TIC is set aside.
TEST_F(KeywordTics, AMismatchedFileWaitsAndALongNameIsTold) {
  const std::string tools(700, 't');
  board_.write_file("C:\\IN\\tools3.zip", std::string(700, 'x'));
  board_.write_file("C:\\IN\\Release notes 2024.txt", "notes");
  board_.write_file("C:\\IN\\00000001.tic", with_ends(standard_tic("tools3.zip", tools, "UTILS", {"Desc d"}), "\n"));
  board_.write_file("C:\\IN\\00000002.tic",
                    with_ends(standard_tic("Release notes 2024.txt", "notes", "UTILS", {"Desc d"}), "\n"));
  ASSERT_EQ(run().exit_code, 0);
  const Lines log = last_run();
  ASSERT_EQ(log.size(), 7u) << ::testing::PrintToString(log);
  EXPECT_EQ(log[2], "hh:mm:ss  ?? tools3.zip is not the file 00000001.TIC announces: expected size 700, CRC " +
                        crc32_hex(tools) + ", found size 700, CRC " + crc32_hex(std::string(700, 'x')) + "!");
  EXPECT_EQ(log[3].substr(0, 53), "               00000001.TIC waits for the file until ");
  EXPECT_EQ(log[5], "hh:mm:ss  ?? Release notes 2024.txt is a long name that a DOS board cannot hold, and its TIC "
                    "gives no 8.3 name; the file stays in the inbound directory!");
  EXPECT_EQ(log[6], "               Renamed 00000002.TIC to 00000002.BAD.");
  EXPECT_EQ(board_.list("C:\\IN"), (Lines{"00000001.tic", "00000002.BAD", "Release notes 2024.txt", "tools3.zip"}));
  EXPECT_EQ(board_.list("C:\\FILES\\UTILS"), Lines{});

  // The whole file arrives: the next run places it.
  board_.write_file("C:\\IN\\tools3.zip", tools);
  ASSERT_EQ(run().exit_code, 0);
  EXPECT_EQ(board_.list("C:\\FILES\\UTILS"), Lines{"TOOLS3.ZIP"});
  EXPECT_EQ(board_.list("C:\\IN"), (Lines{"00000002.BAD", "Release notes 2024.txt"}));
}

// A TIC sent before its file becomes .BIC as always; the run after the
// file's arrival takes it back and places the file.
TEST_F(KeywordTics, ATicWhoseFileComesLaterIsTakenBackFromBic) {
  settings_.log_level = "2";
  const std::string diff(300, 'd');
  board_.write_file("C:\\IN\\0f3a9b12.tic",
                    with_ends(producer_tic("nodediff.a45", diff, "NODEDIFF", {"Desc Nodelist difference"}), "\n"));
  ASSERT_EQ(run().exit_code, 0);
  EXPECT_EQ(last_run(), (Lines{mode_line("DELETE"), "hh:mm:ss  ** Processing 0F3A9B12.TIC (read by keywords)",
                               "hh:mm:ss  ?? nodediff.a45 was not found in the inbound directory!",
                               "                Renamed 0F3A9B12.TIC to 0F3A9B12.BIC."}));
  EXPECT_EQ(board_.list("C:\\IN"), Lines{"0F3A9B12.BIC"});
  // A run before the file comes leaves the .BIC as it is.
  ASSERT_EQ(run().exit_code, 0);
  EXPECT_EQ(board_.list("C:\\IN"), Lines{"0F3A9B12.BIC"});

  board_.write_file("C:\\IN\\nodediff.a45", diff);
  ASSERT_EQ(run().exit_code, 0);
  const Lines log = last_run();
  ASSERT_GE(log.size(), 3u);
  EXPECT_EQ(log[1], "hh:mm:ss  !! nodediff.a45 has arrived: 0F3A9B12.BIC is taken back as 0F3A9B12.TIC.");
  EXPECT_EQ(log[2], "hh:mm:ss  ** Processing 0F3A9B12.TIC (read by keywords)");
  EXPECT_EQ(board_.list("C:\\IN"), Lines{});
  EXPECT_EQ(board_.list("C:\\FILES\\NODEDIFF"), Lines{"NODEDIFF.A45"});
  EXPECT_EQ(file_base("1"), "NODEDIFF.A45 Nodelist difference\r\n");
}

// With DROMLEX.LNK only a listed link's TICs with its password are taken
// (the password compared without case, never logged), whichever reading
// they get; Replaces of a link without the right is ignored with a line.
TEST_F(KeywordTics, TheLinksFileChecksSendersPasswordsAndRights) {
  board_.write_lines("C:\\BBS\\DROMLEX.LNK", {"; links of this board", "Link 2:5020/1 secret",
                                               "Link 2:5020/3 OtherPw Replaces", "Link 2:5020/1234.5 PointPw"});
  import_existing("C:\\FILES\\UTILS", "OLD1.ZIP", "2");
  import_existing("C:\\FILES\\UTILS", "OLD3.ZIP", "2");
  for (const char* file : {"ONE.ZIP", "TWO.ZIP", "THREE.ZIP", "FOUR.ZIP", "FIVE.ZIP", "SIX.ZIP"}) {
    board_.write_file(std::string("C:\\IN\\") + file, file);
  }
  board_.write_file("C:\\IN\\00000001.tic",
                    with_ends(standard_tic("ONE.ZIP", "ONE.ZIP", "UTILS", {"Desc One", "Replaces OLD1.ZIP"},
                                           "2:5020/1", "SECRET"),
                              "\n"));
  board_.write_file("C:\\IN\\00000002.tic",
                    with_ends(standard_tic("TWO.ZIP", "TWO.ZIP", "UTILS", {"Desc Two"}, "2:5020/1", "guessed"), "\n"));
  board_.write_file("C:\\IN\\00000003.tic",
                    with_ends(standard_tic("THREE.ZIP", "THREE.ZIP", "UTILS", {"Desc Three", "Replaces OLD3.ZIP"},
                                           "2:5020/3@fidonet", "otherpw"),
                              "\n"));
  board_.write_file("C:\\IN\\00000004.tic",
                    with_ends(standard_tic("FOUR.ZIP", "FOUR.ZIP", "UTILS", {"Desc Four"}, "2:5020/9", "secret"), "\n"));
  // A TIC in the AllFix layout carries its Pw too.
  board_.write_lines("C:\\IN\\AFIVE.TIC", {"Area UTILS", "Origin 2:5020/1", "From 2:5020/1", "Created by AllFix",
                                          "Size 8", "File FIVE.ZIP", "Desc Five", "Crc 0", "Pw Secret"});
  // A point's address is longer than the 12 characters the layouts show
  // of it: the links file is searched for the whole of it.
  board_.write_lines("C:\\IN\\ASIX.TIC", {"Area UTILS", "Origin 2:5020/1234.5", "From 2:5020/1234.5",
                                          "Created by AllFix", "Size 7", "File SIX.ZIP", "Desc Six", "Crc 0",
                                          "Pw pointpw"});
  ASSERT_EQ(run().exit_code, 0);
  const Lines log = last_run();
  auto holds = [&](const std::string& line) { return std::find(log.begin(), log.end(), line) != log.end(); };
  EXPECT_TRUE(holds("hh:mm:ss  ?? Replaces OLD1.ZIP of 00000001.TIC was ignored: Dromlex.Lnk does not let "
                    "2:5020/1 remove files."));
  EXPECT_TRUE(holds("hh:mm:ss  ?? 00000002.TIC from 2:5020/1 carries a wrong TIC password!"));
  EXPECT_TRUE(holds("               Renamed 00000002.TIC to 00000002.SIC."));
  EXPECT_TRUE(holds("hh:mm:ss  $$ Killing file OLD3.ZIP using Rafile.Exe."));
  EXPECT_TRUE(holds("hh:mm:ss  ?? 00000004.TIC is from 2:5020/9, which is not a link in Dromlex.Lnk!"));
  EXPECT_TRUE(holds("hh:mm:ss  ** Processing AFIVE   .TIC (AllFix)"));
  EXPECT_TRUE(holds("              From:  2:5020/1234."));
  for (const std::string& line : log) {
    EXPECT_EQ(line.find("guessed"), std::string::npos) << line;
    EXPECT_EQ(to_upper(line).find("SECRET"), std::string::npos) << line;
  }
  EXPECT_EQ(board_.list("C:\\IN"), (Lines{"00000002.SIC", "00000004.SIC", "FOUR.ZIP", "TWO.ZIP"}));
  EXPECT_EQ(board_.list("C:\\FILES\\UTILS"), (Lines{"FIVE.ZIP", "OLD1.ZIP", "ONE.ZIP", "SIX.ZIP", "THREE.ZIP"}));
}

// A links file that cannot be used stops the run before any TIC.
TEST_F(KeywordTics, ALinksFileWithAFaultyLineHaltsTheRun) {
  board_.write_lines("C:\\BBS\\DROMLEX.LNK", {"Link 2:5020/1 secret", "Link 2:5020/3 pw Delete"});
  board_.write_file("C:\\IN\\ONE.ZIP", "one");
  board_.write_file("C:\\IN\\00000001.tic", with_ends(standard_tic("ONE.ZIP", "one", "UTILS", {"Desc One"}), "\n"));
  const TestBoard::Result result = run();
  EXPECT_EQ(result.exit_code, 2);
  EXPECT_NE(result.err.find("Dromlex.Lnk line 2: \"Delete\" is no right of a link (Replaces, Crc)."),
            std::string::npos)
      << result.err;
  const Lines log = mask_times(board_.read_lines("C:\\BBS\\RUN.LOG"));
  EXPECT_EQ(log.back(),
            "hh:mm:ss  ?? Dromlex.Lnk line 2: \"Delete\" is no right of a link (Replaces, Crc). Execution halted.");
  EXPECT_EQ(board_.list("C:\\IN"), (Lines{"00000001.tic", "ONE.ZIP"}));
}

}  // namespace
}  // namespace dromlex
