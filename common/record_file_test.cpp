/*
 * Checks the record layout byte by byte in a file of a temporary directory, and that opening a
 * file a second time keeps its records.
 */
#include "common/record_file.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/kit/temp_dir_file_system.h"

namespace dromlex {
namespace {

TEST(RecordFile, RecordsHoldALittleEndianLengthThenTheText) {
  TempDir dir;
  TempDirFileSystem fs(dir);
  RecordFile file = RecordFile::open(fs, "TICTEST.CFG");
  file.write(2, "C:\\TBAV");
  file.write(1, "");
  EXPECT_EQ(file.read(2), "C:\\TBAV");
  EXPECT_EQ(file.read(1), "");
  EXPECT_EQ(file.read(5), "");  // beyond the end
  file.write(3, std::string(300, 'x'));
  EXPECT_EQ(file.read(3), std::string(RecordFile::kMaxText, 'x'));

  std::string bytes = dir.read("TICTEST.CFG");
  ASSERT_EQ(bytes.size(), 3 * RecordFile::kRecordSize);
  // The count of 9 is needed because the zero byte would end a plain C string, and the literal is
  // split so that "C" is not taken as a hex digit.
  EXPECT_EQ(bytes.substr(128, 9), std::string("\x07\x00" "C:\\TBAV", 9));
  // The 300 characters were cut to 126, which is 0x7e.
  EXPECT_EQ(bytes.substr(256, 2), std::string("\x7e\x00", 2));
}

TEST(RecordFile, AnExistingFileIsReusedAsItStands) {
  TempDir dir;
  TempDirFileSystem fs(dir);
  RecordFile::open(fs, "TICTEST.CFG").write(1, "kept");
  EXPECT_EQ(RecordFile::open(fs, "TICTEST.CFG").read(1), "kept");
}

}  // namespace
}  // namespace dromlex
