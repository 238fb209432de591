#include "processor/files/placement.h"

#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>

#include <gtest/gtest.h>

#include "common/faulty_file_system.h"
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
  // Placed, counted, and gone from the inbound directory with its TIC once
  // the loop lets the originals of the placed files go.
  remove_placed_originals(run_);
  EXPECT_EQ(run_.counters.files_placed, 1);
  EXPECT_EQ(run_.counters.bytes_placed, 4);
  EXPECT_TRUE(fs::exists(root_ / "FILES" / "UTILS" / "TOOL.ZIP"));
  EXPECT_FALSE(fs::exists(root_ / "IN" / "TOOL.ZIP"));
  EXPECT_FALSE(fs::exists(root_ / "IN" / "T1.TIC"));
}

struct stat host_status(const fs::path& path) {
  struct stat st {};
  EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
  return st;
}

using PlacementLinkTest = PipelineStepTest;

// DELETE mode on one file system: the area directory gets a second name of
// the inbound file, replacing an older file of that name; a second
// placement (a run stopped before it removed the inbound name) finds it
// placed. Nothing else appears in the area directory.
TEST_F(PlacementLinkTest, DeleteModeLinksReplacingAnOlderFile) {
  const fs::path area_file = root_ / "FILES" / "UTILS" / "TOOL.ZIP";
  std::ofstream(area_file) << "older release";
  const AreaEntry area{"UTILS", "", "", "C:\\FILES\\UTILS"};
  for (int placement = 0; placement < 2; ++placement) {
    ASSERT_TRUE(place_file(run_, area));
    EXPECT_EQ(host_status(area_file).st_ino, host_status(root_ / "IN" / "TOOL.ZIP").st_ino);
    EXPECT_EQ(fs::file_size(area_file), 4u);
    EXPECT_EQ(std::distance(fs::directory_iterator(area_file.parent_path()), fs::directory_iterator()), 1);
  }
  EXPECT_EQ(run_.counters.files_placed, 2);
}

// COPY mode copies: another file of the same bytes and modification time.
TEST_F(PlacementLinkTest, CopyModeCopiesKeepingTheTime) {
  run_.settings.file_mode = "COPY";
  const fs::path source = root_ / "IN" / "TOOL.ZIP";
  fs::last_write_time(source, fs::last_write_time(source) - std::chrono::hours(24));
  remember_announced_file(run_);
  ASSERT_TRUE(place_file(run_, AreaEntry{"UTILS", "", "", "C:\\FILES\\UTILS"}));
  const fs::path copy = root_ / "FILES" / "UTILS" / "TOOL.ZIP";
  EXPECT_NE(host_status(copy).st_ino, host_status(source).st_ino);
  EXPECT_EQ(host_status(copy).st_mtim.tv_sec, host_status(source).st_mtim.tv_sec);
  std::ifstream in(copy);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "tool");
  EXPECT_TRUE(fs::exists(root_ / "IN" / "T1.DIC"));
}

}  // namespace
}  // namespace dromlex

namespace dromlex {
namespace {

using PlacementSyncTest = PipelineStepTest;

// DELETE mode: the inbound originals go only once the placed files are on
// the disk. A sync that fails (here through the seam's double) leaves file
// and TIC in the inbound directory, and the log says why; the next try
// lets them go.
TEST_F(PlacementSyncTest, TheOriginalGoesOnlyAfterThePlacedFileIsSynced) {
  FaultyFileSystem faulty(fs_);
  faulty.fail(Fault().of(FileOperation::sync).named("C:\\FILES\\UTILS\\TOOL.ZIP").times(1));
  dromlex::Run run{faulty, shell_, screen_, clock_};
  run.start_dir = run_.start_dir;
  run.log_file = run_.log_file;
  run.settings = run_.settings;
  run.tic = run_.tic;
  run.announced_file = run_.announced_file;
  EXPECT_EQ(run_file_pipeline(run), Next::tic);
  EXPECT_TRUE(fs::exists(root_ / "FILES" / "UTILS" / "TOOL.ZIP"));
  EXPECT_TRUE(fs::exists(root_ / "IN" / "TOOL.ZIP"));  // waits for the sync
  remove_placed_originals(run);
  EXPECT_EQ(faulty.failed(), 1);
  EXPECT_TRUE(fs::exists(root_ / "IN" / "TOOL.ZIP"));
  EXPECT_TRUE(fs::exists(root_ / "IN" / "T1.TIC"));
  std::ifstream log(root_ / "BBS" / "RUN.LOG");
  const std::string text((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
  EXPECT_NE(text.find("  ?? The files placed in this run could not be written to the disk (Disk full); their "
                      "files and TICs stay in the inbound directory."),
            std::string::npos)
      << text;

  run.tic = run_.tic;
  EXPECT_EQ(run_file_pipeline(run), Next::tic);
  remove_placed_originals(run);
  EXPECT_FALSE(fs::exists(root_ / "IN" / "TOOL.ZIP"));
  EXPECT_FALSE(fs::exists(root_ / "IN" / "T1.TIC"));
}

}  // namespace
}  // namespace dromlex
