/*
 * Tests the file base on a real database file in a directory held by the fixture. Changes are made
 * inside write transactions and then read back, in places through a second FileBase on the same
 * path, so that the result comes from the file and not from one connection's own view. A
 * Transaction refers to the connection of its base, so each one is declared after its base and is
 * destroyed before it.
 */
#include "filebase/file_base.h"

#include <gtest/gtest.h>

#include <chrono>

#include "tests/kit/temp_dir.h"

namespace dromlex {
namespace {

// Directory, size, date and uploader are fixed here; the first test compares a stored entry with
// these same values, so both change together.
FileEntry entry(int area, std::string name, std::string description) {
  return {area,       std::move(name), "D:\\FILES",           1234,
          1700000000, "John Doe",      std::move(description)};
}

// GoogleTest builds a new fixture for each test, so no test sees another one's base.
class FileBaseTest : public ::testing::Test {
 protected:
  std::string path() const { return dir_.file(FileBase::kFileName); }
  TempDir dir_;
};

TEST_F(FileBaseTest, KeepsEntriesAcrossOpensAndReplacesByNameWithoutCase) {
  {
    FileBase base(path(), true);
    FileBase::Transaction transaction = base.begin();
    base.add_area(12);
    base.add_area(3);
    base.put(entry(12, "GAME.ZIP", "old"));
    base.put(entry(12, "ALPHA.ARJ", "first"));
    // Replaces the entry put as GAME.ZIP two lines up, so area 12 ends with two entries, not
    // three; GAME.ZIP of area 3 must survive both this and the removal below.
    base.put(entry(12, "game.zip", "new"));
    base.put(entry(3, "GAME.ZIP", "other area"));
    transaction.commit();
  }
  FileBase base(path(), false);
  EXPECT_EQ(base.areas(), (std::vector<int>{3, 12}));
  std::vector<FileEntry> files = base.entries(12);
  ASSERT_EQ(files.size(), 2u);
  EXPECT_EQ(files[0].name, "ALPHA.ARJ");
  EXPECT_EQ(files[1].name, "GAME.ZIP");
  EXPECT_EQ(files[1].description, "new");
  EXPECT_EQ(files[1].dos_dir, "D:\\FILES");
  EXPECT_EQ(files[1].size, 1234u);
  EXPECT_EQ(files[1].date, 1700000000);
  EXPECT_EQ(files[1].uploader, "John Doe");

  FileBase::Transaction transaction = base.begin();
  base.remove(12, "Game.Zip");
  transaction.commit();
  ASSERT_EQ(base.entries(12).size(), 1u);
  EXPECT_EQ(base.entries(3).size(), 1u);
}

TEST_F(FileBaseTest, StoresBytesAndSqlLookingTextsAsData) {
  std::string every_byte;
  // Byte 0 comes first, so a description cut at a NUL would come back empty and fail the
  // comparison.
  for (int c = 0; c < 256; ++c) every_byte.push_back(static_cast<char>(c));
  const std::string injection = "x'); DROP TABLE files; --";
  {
    FileBase base(path(), true);
    FileBase::Transaction transaction = base.begin();
    base.add_area(1);
    FileEntry bytes = entry(1, "BYTES.ZIP", every_byte);
    bytes.uploader = "\x8e\x99\x9a Sm\x94rg\x86sbord";
    base.put(bytes);
    FileEntry quoted = entry(1, "O'HARA.ZIP", injection);
    quoted.uploader = "Robert'); DROP TABLE areas;--";
    base.put(quoted);
    transaction.commit();
  }
  FileBase base(path(), false);
  std::vector<FileEntry> files = base.entries(1);
  ASSERT_EQ(files.size(), 2u);
  EXPECT_EQ(files[0].description, every_byte);
  EXPECT_EQ(files[0].uploader, "\x8e\x99\x9a Sm\x94rg\x86sbord");
  EXPECT_EQ(files[1].name, "O'HARA.ZIP");
  EXPECT_EQ(files[1].description, injection);
  EXPECT_EQ(files[1].uploader, "Robert'); DROP TABLE areas;--");
  EXPECT_EQ(base.areas(), std::vector<int>{1});
}

TEST_F(FileBaseTest, UncommittedChangeIsRolledBack) {
  FileBase base(path(), true);
  {
    FileBase::Transaction transaction = base.begin();
    base.add_area(5);
    base.put(entry(5, "A.ZIP", "gone"));
  }
  // The end of the block destroyed the transaction without a commit, which takes back the area
  // along with its entry.
  EXPECT_FALSE(base.has_area(5));
}

TEST_F(FileBaseTest, MissingBaseIsAnErrorUnlessCreated) {
  EXPECT_THROW(FileBase(path(), false), FileBaseError);
}

TEST_F(FileBaseTest, RunsInWalModeSoThatReadersNeverBlockTheWriter) {
  FileBase base(path(), true);
  FileBase reader(path(), false, 50);
  FileBase::Transaction snapshot = reader.begin_read();
  EXPECT_FALSE(reader.has_area(1));  // the read transaction now holds its snapshot
  FileBase::Transaction transaction = base.begin();
  base.add_area(1);
  transaction.commit();
  EXPECT_FALSE(reader.has_area(1));  // still its snapshot
  EXPECT_TRUE(base.has_area(1));
}

TEST_F(FileBaseTest, WriterLockIsWaitedForThenReported) {
  FileBase holder(path(), true);
  FileBase::Transaction lock = holder.begin();
  // Opening must succeed while the lock is held. The clock starts after it, so the 150 ms measured
  // are those of begin() alone.
  FileBase waiter(path(), false, 150);
  auto start = std::chrono::steady_clock::now();
  try {
    FileBase::Transaction transaction = waiter.begin();
    ADD_FAILURE() << "took a lock another connection holds";
  } catch (const FileBaseError& error) {
    EXPECT_STREQ(error.what(), "the file base is locked by another program; try again later");
  }
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(150));
}

}  // namespace
}  // namespace dromlex
