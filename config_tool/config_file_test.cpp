/*
 * Checks the writing and reading of configuration files in a temporary directory. The write tests
 * start from an old DROMLEX.CFG and pin the order inside write_config_file: take the lock, replace
 * the file, then delete the scratch files, so that a failure at one step leaves the later ones
 * undone.
 */
#include "config_tool/config_file.h"

#include <gtest/gtest.h>

#include <string>

#include "common/dos_error.h"
#include "config_tool/tool_testing.h"

namespace dromlex {
namespace {

TEST(ConfigFile, WritesTheLinesAndDeletesTheScratchFilesAfterwards) {
  TempDir dir;
  TempDirFileSystem fs(dir);
  dir.write("DROMLEX.CFG", "old\r\n");
  dir.write("TICTEST.CFG", "x");
  // AREACFG.CFG does not exist here: a missing scratch file must not make the write fail.
  write_config_file(fs, {"1", "", "---"}, {"TICTEST.CFG", "AREACFG.CFG"});
  EXPECT_EQ(dir.read("DROMLEX.CFG"), "1\r\n\r\n---\r\n");
  EXPECT_FALSE(std::filesystem::exists(dir.file("TICTEST.CFG")));
  EXPECT_FALSE(std::filesystem::exists(dir.file("DROMLEX.$$$")));
}

TEST(ConfigFile, AFailedWriteKeepsTheOldFileAndTheScratchFiles) {
  TempDir dir;
  RefusingFileSystem fs(dir, "DROMLEX.CFG", kDiskFull);
  dir.write("DROMLEX.CFG", "1\r\nCOPY\r\n");
  dir.write("AREACFG.CFG", "TAG\r\n");
  try {
    // The exception leaves write_config_file before its loop over the scratch files, so
    // AREACFG.CFG keeps its entries.
    write_config_file(fs, {"2", "DELETE"}, {"AREACFG.CFG"});
    FAIL() << "the write went through";
  } catch (const DosError& failure) {
    EXPECT_STREQ(failure.what(), kDiskFull);
  }
  EXPECT_EQ(dir.read("DROMLEX.CFG"), "1\r\nCOPY\r\n");
  EXPECT_EQ(dir.read("AREACFG.CFG"), "TAG\r\n");
}

TEST(ConfigFile, WrittenOnlyUnderTheBoardLock) {
  TempDir dir;
  TempDirFileSystem fs(dir);
  dir.write("DROMLEX.CFG", "old\r\n");
  FakeLock busy(true);
  try {
    write_config_file(fs, {"new"}, {}, &busy);
    FAIL() << "written while a run held the board";
  } catch (const DosError& failure) {
    EXPECT_STREQ(failure.what(), kBoardBusy);
  }
  EXPECT_EQ(dir.read("DROMLEX.CFG"), "old\r\n");

  FakeLock free(false);
  write_config_file(fs, {"new"}, {}, &free);
  EXPECT_EQ(dir.read("DROMLEX.CFG"), "new\r\n");
  // A destructor gives the lock back when write_config_file ends, and it must do so exactly once.
  EXPECT_FALSE(free.held);
  EXPECT_EQ(free.releases, 1);
}

TEST(ConfigFile, ReadsEveryItemOfAWorkFile) {
  TempDir dir;
  TempDirFileSystem fs(dir);
  dir.write("AREACFG.CFG", "NODELIST\r\n12\r\n\r\nD:\\FILES\r\na,b\r\n");
  // Five lines give six items: the empty line counts as one, and the comma splits a,b in two.
  EXPECT_EQ(read_all_items(fs, "AREACFG.CFG"),
            (TextLines{"NODELIST", "12", "", "D:\\FILES", "a", "b"}));
  EXPECT_THROW(read_all_items(fs, "MISSING.CFG"), DosError);
}

}  // namespace
}  // namespace dromlex
