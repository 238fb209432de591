#include "processor/placement.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "common/text_reader.h"
#include "dos/command_interpreter.h"
#include "processor/file_pipeline.h"
#include "processor/test_doubles.h"

namespace dromlex {
namespace {

namespace fs = std::filesystem;

fs::path board_root() { return fs::temp_directory_path() / ("placement_" + std::to_string(getpid())); }

// One TIC through the whole pipeline in process, on a board of drive C:
// C:\BBS (start directory, DROMLEX.CFG), C:\IN, C:\FILES\UTILS (an area
// without file-base number), so that the screen is left as placement drew it.
class PlacementScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::remove_all(root_);
    for (const char* dir : {"BBS", "IN", "FILES/UTILS"}) fs::create_directories(root_ / dir);
    std::ofstream(root_ / "IN" / "TOOL.ZIP") << "tool";
    std::ofstream(root_ / "BBS" / "DROMLEX.CFG")
        << "1\r\nDELETE\r\nNONE\r\nN\r\nN\r\nN\r\nN\r\nC:\\ARC\r\nC:\\IN\r\nN\r\n---\r\n"
           "UTILS\r\n\r\nC:\\FILES\\UTILS\\\r\n";
    fs_.set_current_from_host((root_ / "BBS").string());
    run_.start_dir = "C:\\BBS";
    run_.log_file = "C:\\BBS\\RUN.LOG";
    run_.settings = read_settings(fs_);
    run_.tic = {"T1      .TIC", "UTILS", "TOOL.ZIP", "A tool", "", "2:2/0", 0};
    std::ofstream(root_ / "IN" / "T1.TIC") << "Area UTILS\r\n";
    fs_.change_directory("C:\\IN");
  }
  void TearDown() override { fs::remove_all(root_); }

  std::string row_text(int row, int col, int count) const { return screen_.text(row, col, count); }

  fs::path root_ = board_root();
  DosFileSystem fs_{"C=" + board_root().string()};
  SilentConsole console_;
  CommandInterpreter shell_{fs_, console_, ""};
  Screen screen_;
  FixedClock clock_{12, 0, 0};
  dromlex::Run run_{fs_, shell_, screen_, clock_};
};

TEST_F(PlacementScreenTest, MovingLineAndNotScannedNoticeStayOnScreen) {
  EXPECT_EQ(run_file_pipeline(run_), Next::tic);
  // Row 13: the notice between bars, bars yellow, text cyan.
  EXPECT_EQ(row_text(13, 14, 53), "Processed files are -not- being scanned for viruses! ");
  EXPECT_EQ(screen_.cell(13, 9).ch, 0xDB);
  EXPECT_EQ(screen_.cell(13, 9).foreground, 14);
  EXPECT_EQ(screen_.cell(13, 14).foreground, 3);
  EXPECT_EQ(screen_.cell(13, 67).ch, 0xB0);
  EXPECT_EQ(screen_.cell(13, 70).ch, 0xDB);
  // Row 17: "Moving " white, the name and the directory yellow.
  EXPECT_EQ(row_text(17, 17, 34), "Moving TOOL.ZIP to C:\\FILES\\UTILS.");
  EXPECT_EQ(screen_.cell(17, 17).foreground, 15);
  EXPECT_EQ(screen_.cell(17, 24).foreground, 14);
  EXPECT_EQ(screen_.cell(17, 32).foreground, 15);
  EXPECT_EQ(screen_.cell(17, 36).foreground, 14);
  EXPECT_EQ(screen_.cell(17, 50).foreground, 15);
  // Placed, counted, and gone from the inbound directory with its TIC.
  EXPECT_EQ(run_.counters.files_placed, 1);
  EXPECT_EQ(run_.counters.bytes_placed, 4);
  EXPECT_TRUE(fs::exists(root_ / "FILES" / "UTILS" / "TOOL.ZIP"));
  EXPECT_FALSE(fs::exists(root_ / "IN" / "TOOL.ZIP"));
  EXPECT_FALSE(fs::exists(root_ / "IN" / "T1.TIC"));
}

}  // namespace
}  // namespace dromlex
