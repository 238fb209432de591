#include "dos/fs/held_files.h"

#include <sys/stat.h>
#include <unistd.h>


#include <gtest/gtest.h>

#include "common/dos_error.h"
#include "tests/kit/temp_dir.h"

namespace dromlex {
namespace {

class HeldFilesTest : public ::testing::Test {
 protected:
  TempDir tmp;
  const std::string dir_ = tmp.file("board");
  HeldFiles held_;
  HeldFilesTest() { tmp.make_dirs("board"); }
  std::string disk_bytes(const std::string& name) const { return tmp.read("board/" + name); }
};

TEST_F(HeldFilesTest, HeldNamesByNameAndExtension) {
  held_.hold_names({"SIZE.DAT", "WRK.BBS"}, {"CAP"});
  for (const char* name : {"SIZE.DAT", "WRK.BBS", "FILESIZE.CAP", "X.CAP"}) {
    EXPECT_TRUE(held_.holds_name(name)) << name;
  }
  for (const char* name : {"SIZE.DA", "RUN.LOG", "CAP", "X.CAPS", "TICFILE.DAT"}) {
    EXPECT_FALSE(held_.holds_name(name)) << name;
  }
}

// Created, written, renamed into another directory and deleted: the file
// lives under one name at a time, and an open reader keeps its bytes.
TEST_F(HeldFilesTest, FileKeepsItsBytesAcrossAMoveAndOutlivesItsName) {
  std::shared_ptr<HeldFile> file = held_.create(dir_, "A.CAP");
  HeldFiles::append(*file, "one\r\n");
  held_.move(dir_, "A.CAP", dir_ + "/SUB", "B.CAP");
  EXPECT_EQ(held_.find(dir_, "A.CAP"), nullptr);
  EXPECT_EQ(held_.in_directory(dir_), nullptr);
  ASSERT_EQ(held_.find(dir_ + "/SUB", "B.CAP"), file);
  EXPECT_TRUE(held_.erase(dir_ + "/SUB", "B.CAP"));
  EXPECT_FALSE(held_.erase(dir_ + "/SUB", "B.CAP"));
  EXPECT_TRUE(held_.empty());
  EXPECT_EQ(file->bytes, "one\r\n");
  EXPECT_NE(held_.create(dir_, "A.CAP")->serial, file->serial);
}

// Written out, a held file is a disk file of the same bytes and time, and
// no longer held; one that cannot be written stays held and is reported
// after the others went out.
TEST_F(HeldFilesTest, WritingToDiskKeepsBytesAndTime) {
  std::shared_ptr<HeldFile> file = held_.create(dir_, "X.CAP");
  HeldFiles::append(*file, "listing\r\n");
  file->modified = {1000000000, 0};
  held_.create(dir_ + "/GONE", "Y.CAP");
  held_.create(dir_, "SIZE.DAT");
  EXPECT_THROW(held_.write_all_to_disk(), DosError);
  EXPECT_EQ(disk_bytes("X.CAP"), "listing\r\n");
  EXPECT_EQ(disk_bytes("SIZE.DAT"), "");
  struct stat st {};
  ASSERT_EQ(stat((dir_ + "/X.CAP").c_str(), &st), 0);
  EXPECT_EQ(st.st_mtime, 1000000000);
  EXPECT_EQ(held_.find(dir_, "X.CAP"), nullptr);
  EXPECT_NE(held_.find(dir_ + "/GONE", "Y.CAP"), nullptr);
}

}  // namespace
}  // namespace dromlex
