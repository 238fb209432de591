/*
 * Runs DIR lines through the interpreter and looks for pieces of the listing in the capture file.
 * The listing belongs in the capture, while "File not found" and the other errors belong on the
 * console. Expected summary lines are built with listing_summary, so these tests check the numbers
 * passed to it; the column layout itself is not spelled out for them here.
 */
#include "dos/shell/dir_command.h"

#include <unistd.h>

#include <cstdlib>

#include "dos/shell/interpreter_testing.h"

namespace dromlex {
namespace {

bool contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

TEST_F(InterpreterTest, DirOfTicFilesGoesIntoTheCapture) {
  board.write("c/FD/IN/AB.TIC", "0123456789");
  board.write("c/FD/IN/LONGNAME.TIC", "");
  board.write("c/FD/IN/cd.tic", "x");
  board.write("c/FD/IN/X.DIC", "");
  // A host name that does not fit the 8.3 form must not be listed, although its extension matches.
  board.write("c/FD/IN/long-host-name.tic", "");
  ASSERT_TRUE(run("cd \\FD\\IN"));
  ASSERT_TRUE(run("dir *.tic >dir.cap"));
  std::string listing = board.read("c/FD/IN/DIR.CAP");
  // Position 0 means that the listing opens with an empty line.
  EXPECT_EQ(listing.find("\r\n Volume in drive C has no label\r\n"), 0u);
  EXPECT_TRUE(contains(listing, " Directory of C:\\FD\\IN\r\n\r\nAB       TIC            10 "));
  EXPECT_TRUE(contains(listing, "\r\nCD       TIC             1 "));
  EXPECT_TRUE(contains(listing, "\r\nLONGNAME TIC             0 "));
  // X.DIC differs from the pattern in one letter of the extension.
  EXPECT_FALSE(contains(listing, "DIC"));
  EXPECT_FALSE(contains(listing, "<DIR>"));
  // Three files with 10, 0 and 1 bytes; the long host name is not counted.
  EXPECT_TRUE(contains(listing, listing_summary(3, 11, ListingStyle::dos6)));
  EXPECT_TRUE(contains(listing, " bytes free\r\n"));
  EXPECT_EQ(console.take(), "");
}

TEST_F(InterpreterTest, DirWithoutMatchPrintsTheHeaderAndNotFoundOnTheConsole) {
  ASSERT_TRUE(run("cd \\FD\\IN"));
  ASSERT_TRUE(run("dir *.tic >dir.cap"));
  std::string listing = board.read("c/FD/IN/DIR.CAP");
  EXPECT_TRUE(contains(listing, " Directory of C:\\FD\\IN\r\n\r\n"));
  // The header's closing empty line is the last thing in the capture, so no summary or free-space
  // line follows.
  EXPECT_EQ(listing.substr(listing.size() - 4), "\r\n\r\n");
  EXPECT_EQ(console.take(), "File not found\r\n");
}

TEST_F(InterpreterTest, DirListsDirectoriesWithDotEntriesAndCountsThem) {
  board.write("c/BBS/WRK/A.TXT", "abc");
  // The capture goes to the parent directory, which keeps it out of the listing of WRK.
  ASSERT_TRUE(run("dir wrk >..\\all.cap"));
  std::string listing = board.read("c/ALL.CAP");
  EXPECT_TRUE(contains(listing, " Directory of C:\\BBS\\WRK\r\n\r\n.            <DIR>         ")) << listing;
  EXPECT_TRUE(contains(listing, "\r\n..           <DIR>         "));
  // The three entries are ".", ".." and A.TXT, and only A.TXT adds its 3 bytes.
  EXPECT_TRUE(contains(listing, listing_summary(3, 3, ListingStyle::dos6)));
  ASSERT_TRUE(run("dir \\ >all.cap"));
  listing = board.read("c/BBS/ALL.CAP");
  // A drive root has no dot entries.
  EXPECT_FALSE(contains(listing, "\r\n.  "));
  EXPECT_TRUE(contains(listing, "\r\nBBS          <DIR>  "));
  EXPECT_TRUE(contains(listing, "\r\nFD           <DIR>  "));
}

TEST_F(InterpreterTest, DirOfNodelistPatternListsEveryExtension) {
  // NODELIST without an extension must match NODELIST.* too, while NODEDIFF must not.
  for (const char* name : {"NODELIST.A12", "NODELIST.Z34", "NODEDIFF.A12", "NODELIST"}) {
    board.write(std::string("d/FILES/") + name, "x");
  }
  ASSERT_TRUE(run("cd D:\\FILES"));
  ASSERT_TRUE(run("D:"));
  ASSERT_TRUE(run("dir NODELIST.* >kill.cap"));
  std::string listing = board.read("d/FILES/KILL.CAP");
  EXPECT_TRUE(contains(listing, "\r\nNODELIST A12 "));
  EXPECT_TRUE(contains(listing, "\r\nNODELIST Z34 "));
  EXPECT_TRUE(contains(listing, "\r\nNODELIST     "));
  EXPECT_FALSE(contains(listing, "NODEDIFF"));
  EXPECT_TRUE(contains(listing, "        3 file(s)"));
}

// The size summary of a one-file listing in both styles, for sizes whose
// separators matter.
TEST(DirCommand, SummaryOfOneFileInBothStyles) {
  for (const char* version : {"5", "6"}) {
    // Each version gets its own board and shell, since the style follows from the settings the
    // shell is built with.
    Board board;
    DosFileSystem fs{board.drives()};
    RecordingConsole console;
    CommandInterpreter shell{fs, console, ShellSettings::of("", nullptr, version, nullptr)};
    ListingStyle style = version[0] == '5' ? ListingStyle::dos5 : ListingStyle::dos6;
    board.write("c/FILE.ZIP", "");
    // The sizes give numbers with no, one and two separators in style 6, and 999999 is the largest
    // with just one.
    for (off_t size : {0, 123, 1234, 999999, 1234567, 123456789}) {
      // Setting the length is enough, because the listing shows only the size and not the
      // contents.
      ASSERT_EQ(truncate(board.file("c/FILE.ZIP").c_str(), size), 0);
      ASSERT_TRUE(shell.run_command("dir FILE.ZIP >filesize.cap"));
      std::string listing = board.read("c/FILESIZE.CAP");
      std::string summary = listing_summary(1, static_cast<std::uint64_t>(size), style);
      EXPECT_TRUE(contains(listing, "\r\n" + summary)) << version << " " << size << "\n" << listing;
      // The search starts before the final CR LF, so it finds the line end in front of the
      // free-space line; adding 2 gives that line's first character.
      std::size_t free_line = listing.rfind("\r\n", listing.size() - 3) + 2;
      // The summary must stand directly before the free-space line, with nothing between them.
      EXPECT_EQ(listing.substr(free_line - summary.size()), summary + listing.substr(free_line));
      EXPECT_TRUE(contains(listing.substr(free_line), " bytes free\r\n"));
    }
  }
}

// Each refusal is a single console message, and the run still returns true, so a bad DIR does not
// end the interpreter.
TEST_F(InterpreterTest, DirRefusesSwitchesAndBadDrives) {
  EXPECT_TRUE(run("dir /w"));
  EXPECT_EQ(console.take(), "Invalid switch - /w\r\n");
  EXPECT_TRUE(run("dir X:\\"));
  EXPECT_EQ(console.take(), "Invalid drive specification\r\n");
  EXPECT_TRUE(run("dir nowhere\\*.*"));
  EXPECT_EQ(console.take(), "Path not found\r\n");
}

}  // namespace
}  // namespace dromlex
