// Files of one step held in memory, as the commands of the interpreter see
// them: exactly as files on the disk, and on the disk before a host program
// starts or when the file system goes.

#include <gtest/gtest.h>

#include "dos/fs/held_file_system.h"
#include "dos/shell/interpreter_testing.h"

namespace dromlex {
namespace {

class HeldFilesInShellTest : public InterpreterTest {
 protected:
  bool run(std::string_view line) { return held_shell.run_command(line); }

  HeldFileSystem held{fs, {"SIZE.DAT"}, {"CAP"}};
  CommandInterpreter held_shell{held, console, board.file("bin")};
};

TEST_F(HeldFilesInShellTest, CommandsSeeHeldFilesAsOnDisk) {
  ASSERT_TRUE(run("echo one >a.cap"));
  ASSERT_TRUE(run("echo two >>a.cap"));
  EXPECT_FALSE(board.exists("c/BBS/A.CAP"));
  ASSERT_TRUE(run("type A.CAP"));
  EXPECT_EQ(console.take(), "one \r\ntwo \r\n");
  // A listing into a held file shows that file too, empty while it is
  // written, as DOS created it before DIR ran.
  ASSERT_TRUE(run("dir *.cap >list.cap"));
  ASSERT_TRUE(run("type list.cap"));
  std::string listing = console.take();
  EXPECT_NE(listing.find("A        CAP            12 "), std::string::npos) << listing;
  EXPECT_NE(listing.find("LIST     CAP             0 "), std::string::npos) << listing;
  EXPECT_NE(listing.find("2 file(s)"), std::string::npos) << listing;
  ASSERT_TRUE(run("copy a.cap \\FD\\IN\\A.TXT"));
  EXPECT_EQ(board.read("c/FD/IN/A.TXT"), "one \r\ntwo \r\n");
  ASSERT_TRUE(run("ren a.cap b.cap"));
  ASSERT_TRUE(run("del *.cap"));
  ASSERT_TRUE(run("dir *.cap"));
  EXPECT_NE(console.take().find("File not found"), std::string::npos);
  // Nothing of them reached the disk.
  for (const char* name : {"A.CAP", "B.CAP", "LIST.CAP"}) EXPECT_FALSE(board.exists(std::string("c/BBS/") + name));
}

TEST_F(HeldFilesInShellTest, OnDiskBeforeAHostProgramAndAtTheEnd) {
  board.write_script("c/BBS/show", "cat A.CAP");
  ASSERT_TRUE(run("echo seen >a.cap"));
  ASSERT_TRUE(run("show"));
  EXPECT_EQ(console.take(), "seen \r\n");
  EXPECT_EQ(board.read("c/BBS/A.CAP"), "seen \r\n");
  {
    DosFileSystem disk(board.drives());
    HeldFileSystem other(disk, {"SIZE.DAT"}, {});
    other.change_directory("C:\\FD\\IN");
    other.open_for_writing("size.dat")->write("  1024\r\n");
    EXPECT_FALSE(board.exists("c/FD/IN/SIZE.DAT"));
  }
  EXPECT_EQ(board.read("c/FD/IN/SIZE.DAT"), "  1024\r\n");
}

}  // namespace
}  // namespace dromlex
