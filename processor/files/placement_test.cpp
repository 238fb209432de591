#include "processor/files/placement.h"

#include <filesystem>

#include <gtest/gtest.h>

#include "processor/files/file_pipeline.h"
#include "processor/files/pipeline_step_fixture.h"

namespace dromlex {
namespace {

namespace fs = std::filesystem;

using PlacementScreenTest = PipelineStepTest;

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
