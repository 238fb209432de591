// Files of one step held in memory over the DOS file system: seen by every
// operation as files on the disk, on the disk only when they must be.

#include "dos/fs/held_file_system.h"

#include <sys/stat.h>

#include <filesystem>

#include <gtest/gtest.h>

#include "common/dos_error.h"
#include "common/text_testing.h"
#include "dos/fs/dos_file_system.h"
#include "tests/kit/temp_dir.h"

namespace dromlex {
namespace {

class HeldFilesTest : public ::testing::Test {
 protected:
  HeldFilesTest() {
    tmp.make_dirs("c/BBS/SUB");
    disk.change_directory("C:\\BBS");
  }
  bool on_disk(const std::string& name) const { return tmp.exists("c/BBS/" + name); }
  void write(std::string_view name, std::string_view bytes) {
    std::unique_ptr<FileWriter> writer = held.open_for_writing(name);
    writer->write(bytes);
    writer->close();
  }

  TempDir tmp;
  DosFileSystem disk{"C=" + tmp.file("c")};
  HeldFileSystem held{disk, {"SIZE.DAT", "WRK.BBS"}, {"CAP"}};
};

TEST(HeldFileStore, HeldNamesByNameAndExtension) {
  HeldFiles files({"SIZE.DAT", "WRK.BBS"}, {"CAP"});
  for (const char* name : {"SIZE.DAT", "WRK.BBS", "FILESIZE.CAP", "X.CAP"}) {
    EXPECT_TRUE(files.holds_name(name)) << name;
  }
  for (const char* name : {"SIZE.DA", "RUN.LOG", "CAP", "X.CAPS", "TICFILE.DAT"}) {
    EXPECT_FALSE(files.holds_name(name)) << name;
  }
}

// A held file is seen through every path to it and by every operation as a
// file on the disk, and an open reader keeps its bytes after it is deleted.
TEST_F(HeldFilesTest, SeenAsOnDiskThroughEveryPath) {
  write("dir.cap", "listing\r\n");
  write("NOTES.TXT", "on disk");
  EXPECT_FALSE(on_disk("DIR.CAP"));
  EXPECT_TRUE(on_disk("NOTES.TXT"));
  for (const char* name : {"DIR.CAP", "C:\\BBS\\dir.cap", "\\bbs\\SUB\\..\\DIR    .CAP"}) {
    EXPECT_EQ(held.status(name).size, 9u) << name;
    EXPECT_EQ(held.kind(name), EntryKind::file) << name;
  }
  std::vector<ListedEntry> listed = held.list("C:\\BBS\\*.*");
  ASSERT_EQ(listed.size(), 3u);
  EXPECT_EQ(listed[0].name, "DIR.CAP");
  EXPECT_EQ(listed[1].name, "NOTES.TXT");
  EXPECT_EQ(listed[2].name, "SUB");
  std::unique_ptr<FileReader> reader = held.open_for_reading("DIR.CAP");
  held.delete_file("DIR.CAP");
  EXPECT_EQ(held.kind("DIR.CAP"), EntryKind::missing);
  EXPECT_EQ(reader->read_rest(), "listing\r\n");
  EXPECT_EQ(failure_of([&] { held.delete_file("DIR.CAP"); }), kFileNotFound);
}

// A name already on the disk stays there, and so does a file in a directory
// that does not exist: the disk answers for both.
TEST_F(HeldFilesTest, TheDiskAnswersForWhatItHas) {
  tmp.write("c/BBS/SIZE.DAT", "old");
  write("SIZE.DAT", "  1024\r\n");
  EXPECT_EQ(tmp.read("c/BBS/SIZE.DAT"), "  1024\r\n");
  EXPECT_EQ(failure_of([&] { held.open_for_writing("\\NOWHERE\\A.CAP"); }), kPathNotFound);
  write("A.CAP", "x");
  EXPECT_EQ(failure_of([&] { held.make_directory("A.CAP"); }), kAccessDenied);
}

// A host path, a host program or a copy puts the file on the disk first;
// a file that grows large goes on there by itself.
TEST_F(HeldFilesTest, OnTheDiskWhenTheHostNeedsIt) {
  write("A.CAP", "one");
  EXPECT_EQ(held.path_to_read("A.CAP"), tmp.file("c/BBS/A.CAP"));
  EXPECT_EQ(tmp.read("c/BBS/A.CAP"), "one");
  write("B.CAP", "two");
  held.copy_file("B.CAP", "SUB\\B.TXT");
  EXPECT_EQ(tmp.read("c/BBS/B.CAP"), "two");
  EXPECT_EQ(tmp.read("c/BBS/SUB/B.TXT"), "two");

  std::unique_ptr<FileWriter> growing = held.open_for_writing("BIG.CAP");
  growing->write(std::string(HeldFiles::kLargestHeld, 'x'));
  EXPECT_FALSE(on_disk("BIG.CAP"));
  growing->write("y");
  EXPECT_TRUE(on_disk("BIG.CAP"));
  growing->write("z");
  growing->close();
  EXPECT_EQ(tmp.read("c/BBS/BIG.CAP").size(), HeldFiles::kLargestHeld + 2);
}

// Before a host program starts every held file is written out; one the
// disk refuses stays held, and the first refusal is reported after all
// others were written.
TEST_F(HeldFilesTest, FlushWritesEveryFileAndReportsARefusal) {
  write("SUB\\GONE.CAP", "lost");
  write("X.CAP", "listing\r\n");
  write("SIZE.DAT", "");
  std::filesystem::remove_all(tmp.file("c/BBS/SUB"));
  EXPECT_THROW(held.flush_for_host_program(), DosError);
  EXPECT_EQ(tmp.read("c/BBS/X.CAP"), "listing\r\n");
  EXPECT_EQ(tmp.read("c/BBS/SIZE.DAT"), "");
  EXPECT_EQ(held.status("X.CAP").identity, disk.status("X.CAP").identity);
  EXPECT_EQ(held.kind("SUB\\GONE.CAP"), EntryKind::file);
  // A directory that holds a held file is not empty.
  tmp.make_dirs("c/BBS/SUB");
  EXPECT_EQ(failure_of([&] { held.remove_directory("SUB"); }), kAccessDenied);
}

}  // namespace
}  // namespace dromlex
