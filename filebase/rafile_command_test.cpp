/*
 * Runs rafile command lines on a board and checks what each leaves behind: the exit status, the
 * two output texts, the stored entries and the files on the host disk. A test writes files and an
 * import list through board_, imports them, and then runs the command it is about. Results are
 * read back by separate ways, with list, with a FileBase opened on the same database, or straight
 * from the disk, so a command's own message is not the sole proof. Disk errors come from a
 * FaultyFileSystem laid over the board's file system, and lock conflicts from a second FileBase
 * holding a transaction.
 */
#include "filebase/rafile_command.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "common/faulty_file_system.h"
#include "filebase/file_base.h"
#include "filebase/rafile_testing.h"
#include "filebase/sqlite_statement.h"

namespace dromlex {
namespace {

// GoogleTest makes a new fixture object for each test, so a test starts with its own board_ and
// has to import what it wants to list or kill.
class RafileCommandTest : public ::testing::Test {
 protected:
  // Opens the database apart from the command under test, so it sees what was committed and not
  // what a command merely holds in memory. The FileBase is a temporary that ends with the
  // statement. Tests index the result by position, which relies on entries coming in name order.
  std::vector<FileEntry> entries(int area) {
    return FileBase(board_.base_path(), false).entries(area);
  }

  // GAME.ZIP and TOOL.ARJ in area 12, NODELIST.* and NODEDIFF.123 in area 12,
  // a NODELIST.123 of area 7 elsewhere.
  void fill_base() {
    // The host names mix upper and lower case on purpose: nodelist.130 and wrk.bbs are lower case
    // here but upper case in the list and on the command line, so the import works only if DOS
    // names match host names in any case.
    board_.write("FILES/GAMES/GAME.ZIP", "game");
    board_.write("FILES/GAMES/TOOL.ARJ", "tool");
    board_.write("FILES/GAMES/NODELIST.123", "n1");
    board_.write("FILES/GAMES/nodelist.130", "n2");
    board_.write("FILES/GAMES/NODEDIFF.123", "d1");
    board_.write("FILES/GAMES/wrk.bbs",
                 "GAME.ZIP A game\r\nTOOL.ARJ A tool\r\nNODELIST.123 List 123\r\n"
                 "NODELIST.130 List 130\r\nNODEDIFF.123 Diff 123\r\n");
    // A failing ASSERT returns from this helper alone, not from the test that called it, so the
    // test would go on with a half-filled base. ASSERT also needs a function that returns void.
    ASSERT_EQ(board_.run("rafile import 12 C:\\FILES\\GAMES\\WRK.BBS").status, 0);
    // The same name as in area 12, with other bytes and another directory: it shows whether a kill
    // in area 12 keeps to its area, both in the base and on disk.
    board_.write("FILES/UTILS/NODELIST.123", "other");
    board_.write("FILES/UTILS/WRK.BBS", "NODELIST.123 Other area\r\n");
    ASSERT_EQ(board_.run("rafile import 7 C:\\FILES\\UTILS\\WRK.BBS").status, 0);
  }

  RafileBoard board_;
};

TEST_F(RafileCommandTest, ImportsTheProcessorsListWithTheUploader) {
  // Ten bytes and a fixed modification time, which must come back as size 10 and date 1500000000.
  // Both are taken from the file, as the list carries only a name and a description.
  board_.write("FILES/GAMES/GAME.ZIP", "0123456789", 1500000000);
  board_.write("FILES/GAMES/wrk.bbs", "GAME.ZIP Great game\r\n");
  // The uploader's name runs on past the blank, so "/UJohn Doe" is one option and not an option
  // with a surplus argument. The two blanks before it must not count as an empty argument.
  RafileResult result = board_.run("rafile import 12 C:\\FILES\\GAMES\\WRK.BBS  /UJohn Doe");
  EXPECT_EQ(result.status, 0) << result.error_output;
  EXPECT_EQ(result.output, "GAME.ZIP imported to area 12.\r\n");
  EXPECT_EQ(result.error_output, "");
  std::vector<FileEntry> files = entries(12);
  ASSERT_EQ(files.size(), 1u);
  EXPECT_EQ(files[0].name, "GAME.ZIP");
  EXPECT_EQ(files[0].dos_dir, "C:\\FILES\\GAMES");
  EXPECT_EQ(files[0].size, 10u);
  EXPECT_EQ(files[0].date, 1500000000);
  EXPECT_EQ(files[0].uploader, "John Doe");
  EXPECT_EQ(files[0].description, "Great game");
}

TEST_F(RafileCommandTest, ImportsTheUnterminatedDizFormWithoutUploader) {
  board_.write("FILES/GAMES/game.zip", "abc");
  // Without a line end the last line still counts, and the blank at its end belongs to the
  // description, which is compared with that blank below.
  board_.write("FILES/GAMES/WRK.BBS", "game.zip Great game version 2 by me ");
  // The area is read as decimal despite its leading zero: 012 is area 12, where an octal reading
  // would give 10. The blank at the end of the command must not become part of the list's name.
  ASSERT_EQ(board_.run("rafile import 012 C:\\FILES\\GAMES\\wrk.bbs ").status, 0);
  std::vector<FileEntry> files = entries(12);
  ASSERT_EQ(files.size(), 1u);
  EXPECT_EQ(files[0].name, "GAME.ZIP");
  EXPECT_EQ(files[0].uploader, "");
  EXPECT_EQ(files[0].description, "Great game version 2 by me ");
}

TEST_F(RafileCommandTest, ReplacesAnEntryThatExists) {
  board_.write("FILES/GAMES/GAME.ZIP", "old");
  board_.write("FILES/GAMES/WRK.BBS", "GAME.ZIP Old version\r\n");
  ASSERT_EQ(board_.run("rafile import 12 C:\\FILES\\GAMES\\WRK.BBS /UFirst").status, 0);
  board_.write("FILES/GAMES/GAME.ZIP", "newer file", 1700000000);
  // The lower-case name must hit the stored GAME.ZIP: if names were compared by case, the area
  // would end up with two entries. The new file is 10 bytes against 3 before, so an old size left
  // standing would show.
  board_.write("FILES/GAMES/WRK.BBS", "game.zip New version\r\n");
  ASSERT_EQ(board_.run("rafile import 12 C:\\FILES\\GAMES\\WRK.BBS /USecond Name").status, 0);
  std::vector<FileEntry> files = entries(12);
  ASSERT_EQ(files.size(), 1u);
  EXPECT_EQ(files[0].description, "New version");
  EXPECT_EQ(files[0].uploader, "Second Name");
  EXPECT_EQ(files[0].size, 10u);
  EXPECT_EQ(files[0].date, 1700000000);
}

TEST_F(RafileCommandTest, KeepsAnEightBitDescriptionByteForByte) {
  // A hex escape swallows every hex digit that follows it, so the blank after \xdb is needed:
  // without it the C, a and f of "Caf" would be read as part of the number. The bytes are not
  // valid UTF-8, so a conversion on the way in or out would change them.
  std::string description = "\xb0\xb1\xb2\xdb Caf\x82 \x01\x7f\x80\xfe\xff";
  board_.write("FILES/GAMES/GAME.ZIP", "x");
  board_.write("FILES/GAMES/WRK.BBS", "GAME.ZIP " + description + "\r\n");
  ASSERT_EQ(board_.run("rafile import 12 C:\\FILES\\GAMES\\WRK.BBS /U\x8e\x99rg").status, 0);
  EXPECT_EQ(entries(12)[0].description, description);
  EXPECT_EQ(entries(12)[0].uploader, "\x8e\x99rg");
  // The name column is 12 wide, the longest 8.3 name, plus one blank: GAME.ZIP has 8 characters
  // and so gets 5 blanks.
  EXPECT_EQ(board_.run("rafile list 12").output, "GAME.ZIP     " + description + "\r\n");
}

TEST_F(RafileCommandTest, ListsInTheFilesBbsLayout) {
  fill_base();
  // The order is by name and not by import: TOOL.ARJ was second in the list file but comes last
  // here, and NODEDIFF.123 moves ahead of NODELIST.123.
  EXPECT_EQ(board_.run("rafile list 12").output,
            "GAME.ZIP     A game\r\n"
            "NODEDIFF.123 Diff 123\r\n"
            "NODELIST.123 List 123\r\n"
            "NODELIST.130 List 130\r\n"
            "TOOL.ARJ     A tool\r\n");
  // Without an area each one gets a heading, in order of number: 7 comes before 12, though it was
  // imported later and would sort after it as text.
  EXPECT_EQ(board_.list(),
            "; Area 7\r\n"
            "NODELIST.123 Other area\r\n"
            "; Area 12\r\n"
            "GAME.ZIP     A game\r\n"
            "NODEDIFF.123 Diff 123\r\n"
            "NODELIST.123 List 123\r\n"
            "NODELIST.130 List 130\r\n"
            "TOOL.ARJ     A tool\r\n");
}

TEST_F(RafileCommandTest, KillsAPlainNameFromTheBaseAndTheDisk) {
  fill_base();
  // Typed in lower case, but reported under the name as stored.
  RafileResult result = board_.run("rafile kill game.zip 12");
  EXPECT_EQ(result.status, 0) << result.error_output;
  EXPECT_EQ(result.output, "GAME.ZIP removed from area 12.\r\n");
  EXPECT_FALSE(board_.exists("FILES/GAMES/GAME.ZIP"));
  EXPECT_TRUE(board_.exists("FILES/GAMES/TOOL.ARJ"));
  EXPECT_EQ(entries(12).size(), 4u);
}

TEST_F(RafileCommandTest, KillsEveryMatchOfAPatternInThatAreaOnly) {
  fill_base();
  // NODEDIFF.123 shares its first four letters and its extension with a match, so a pattern taken
  // too loosely would remove it too.
  RafileResult result = board_.run("rafile kill NODELIST.* 12");
  EXPECT_EQ(result.status, 0) << result.error_output;
  EXPECT_EQ(result.output,
            "NODELIST.123 removed from area 12.\r\nNODELIST.130 removed from area 12.\r\n");
  EXPECT_FALSE(board_.exists("FILES/GAMES/NODELIST.123"));
  EXPECT_FALSE(board_.exists("FILES/GAMES/nodelist.130"));
  EXPECT_TRUE(board_.exists("FILES/GAMES/NODEDIFF.123"));
  EXPECT_TRUE(board_.exists("FILES/UTILS/NODELIST.123"));
  EXPECT_EQ(board_.run("rafile list 12").output,
            "GAME.ZIP     A game\r\nNODEDIFF.123 Diff 123\r\nTOOL.ARJ     A tool\r\n");
  EXPECT_EQ(entries(7).size(), 1u);
}

// An area whose directory moved (FILES\GAMES renamed FILES\GAMES2, whose
// files arrive there now) and a new FILES\GAMES holding someone else's file
// of the same name: a kill deletes in the area's directory of now, and the
// old entry's directory is left alone, which it says.
TEST_F(RafileCommandTest, KillDeletesOnlyInTheAreasDirectoryOfNow) {
  board_.write("FILES/GAMES/OLD.ZIP", "old release");
  board_.write("FILES/GAMES/WRK.BBS", "OLD.ZIP Old release\r\n");
  ASSERT_EQ(board_.run("rafile import 12 C:\\FILES\\GAMES\\WRK.BBS").status, 0);
  std::remove(board_.host("FILES/GAMES/WRK.BBS").c_str());
  // The rename takes OLD.ZIP along to GAMES2, while its entry still says C:\FILES\GAMES. The file
  // written next under the old path is therefore a different one that the entry appears to name.
  ASSERT_EQ(std::rename(board_.host("FILES/GAMES").c_str(), board_.host("FILES/GAMES2").c_str()), 0);
  board_.write("FILES/GAMES/OLD.ZIP", "someone else's");
  board_.write("FILES/GAMES2/NEW.ZIP", "new release");
  board_.write("FILES/GAMES2/WRK.BBS", "NEW.ZIP New release\r\n");
  // This import makes GAMES2 the directory of area 12. It does not touch the OLD.ZIP entry, since
  // only the files of the list are entered again.
  ASSERT_EQ(board_.run("rafile import 12 C:\\FILES\\GAMES2\\WRK.BBS").status, 0);

  RafileResult result = board_.run("rafile kill OLD.ZIP 12");
  // The message goes to the error output, yet the status stays 0: the entry was removed as asked,
  // and sparing the other directory is not a failure.
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.output, "OLD.ZIP removed from area 12.\r\n");
  EXPECT_EQ(result.error_output,
            "rafile: OLD.ZIP was entered from C:\\FILES\\GAMES, not from the area's directory "
            "C:\\FILES\\GAMES2; nothing was deleted in C:\\FILES\\GAMES\r\n");
  EXPECT_FALSE(board_.exists("FILES/GAMES2/OLD.ZIP"));
  EXPECT_TRUE(board_.exists("FILES/GAMES/OLD.ZIP"));
  EXPECT_EQ(board_.run("rafile list 12").output, "NEW.ZIP      New release\r\n");
}

TEST_F(RafileCommandTest, KillsTheEntryOfAFileAlreadyGoneFromDisk) {
  fill_base();
  // A file that is already missing counts as deleted. Were it an error, such an entry could not be
  // removed from the base.
  std::remove(board_.host("FILES/GAMES/TOOL.ARJ").c_str());
  EXPECT_EQ(board_.run("rafile kill TOOL.ARJ 12").status, 0);
  EXPECT_EQ(entries(12).size(), 4u);
}

// A file base written before entries kept their DOS directory: its host
// directories become DOS ones through the drives of the first rafile that
// opens it, and kill deletes in the area directory as before.
TEST_F(RafileCommandTest, AnOlderBaseWithHostDirectoriesIsMigrated) {
  board_.write("FILES/GAMES/GAME.ZIP", "game");
  {
    // The inner block closes this connection before rafile opens the same database. The areas row
    // goes in before the files rows that refer to it.
    SqliteConnection old(board_.base_path(), true, 1000);
    old.execute(
        "CREATE TABLE areas (number INTEGER PRIMARY KEY);"
        "CREATE TABLE files (area INTEGER NOT NULL REFERENCES areas(number), name TEXT NOT NULL,"
        " host_dir BLOB NOT NULL, size INTEGER NOT NULL, date INTEGER NOT NULL, uploader BLOB NOT NULL,"
        " description BLOB NOT NULL, PRIMARY KEY (area, name)) WITHOUT ROWID;"
        "PRAGMA user_version = 1; INSERT INTO areas VALUES (12);");
    // Two entries for the two outcomes: one host directory lies under the board's drive and can be
    // turned into a DOS path, the other lies on no drive and has to be kept as it is.
    const std::string insert = "INSERT INTO files VALUES (12, 'GAME.ZIP', '" + board_.host("FILES/GAMES") +
                               "', 4, 0, '', 'Old game'), (12, 'LOST.ZIP', '/nowhere/on/no/drive', 1, 0, '', 'Lost')";
    old.execute(insert.c_str());
  }
  // This list is the first command to open the old base, so it does the migration. The entries
  // read next come from a separate FileBase, which shows that the DOS directories were written to
  // the database and not just worked out for the listing.
  EXPECT_EQ(board_.list(), "; Area 12\r\nGAME.ZIP     Old game\r\nLOST.ZIP     Lost\r\n");
  std::vector<FileEntry> files = entries(12);
  ASSERT_EQ(files.size(), 2u);
  EXPECT_EQ(files[0].dos_dir, "C:\\FILES\\GAMES");
  EXPECT_EQ(files[1].dos_dir, "/nowhere/on/no/drive");  // on no drive: names no DOS directory
  EXPECT_EQ(board_.run("rafile kill GAME.ZIP 12").status, 0);
  EXPECT_FALSE(board_.exists("FILES/GAMES/GAME.ZIP"));
  // With no DOS directory there is no file to delete, but the entry can still be removed. The area
  // itself stays, so its heading is printed below with nothing under it.
  EXPECT_EQ(board_.run("rafile kill LOST.ZIP 12").status, 0);
  EXPECT_EQ(board_.list(), "; Area 12\r\n");
}

// The entries go first, so that a kill in between never leaves an entry
// without its file; a file that then cannot be deleted gets its entry back.
TEST_F(RafileCommandTest, AFileThatCannotBeDeletedKeepsItsEntry) {
  fill_base();
  FaultyFileSystem refusing(board_.fs());
  refusing.fail(Fault().of(FileOperation::delete_file).named("NODELIST.130").with(kAccessDenied));
  // The two matches fare differently: NODELIST.123 is gone from base and disk, while NODELIST.130
  // gets its entry back with its description. A kill is thus not all or nothing, and one refused
  // file is enough for the I/O status.
  RafileResult result = board_.run_on(refusing, "rafile kill NODELIST.* 12");
  EXPECT_EQ(result.status, kRafileIoFailure);
  EXPECT_EQ(result.output, "NODELIST.123 removed from area 12.\r\n");
  EXPECT_NE(result.error_output.find("NODELIST.130: Access denied; its entry stays in the file base"),
            std::string::npos)
      << result.error_output;
  EXPECT_TRUE(board_.exists("FILES/GAMES/nodelist.130"));
  EXPECT_EQ(board_.run("rafile list 12").output,
            "GAME.ZIP     A game\r\nNODEDIFF.123 Diff 123\r\nNODELIST.130 List 130\r\nTOOL.ARJ     A tool\r\n");
}

// A kill that removed the entries has its files' deletions noted with
// them: a program killed before it deleted them leaves them to the next
// command that writes the base, which deletes each file that is still the
// one it was (not another one of that name since).
TEST_F(RafileCommandTest, DeletionsLeftPendingAreMadeByTheNextCommand) {
  fill_base();
  {
    // Plays the first half of a kill by hand: entries removed and deletions noted in one
    // transaction, then no file deleted, as if the program had stopped right after the commit. The
    // block closes the base before the next command runs.
    FileBase base(board_.base_path(), false);
    FileBase::Transaction transaction = base.begin();
    for (const char* name : {"GAME.ZIP", "TOOL.ARJ"}) {
      const std::string path = std::string("C:\\FILES\\GAMES\\") + name;
      const EntryStatus file = board_.fs().status(path);
      base.remove(12, name);
      // The note records which file was meant, not just its path: device, inode, size and
      // modification time in nanoseconds. The LL factor keeps the product in 64 bits: 1500000000
      // seconds become 1.5e18, below the limit of about 9.2e18.
      base.note_pending_deletion({path, file.identity.device, file.identity.inode, file.size,
                                  file.modified.tv_sec * 1'000'000'000LL + file.modified.tv_nsec});
    }
    transaction.commit();
  }
  // Removed first so that the next write makes a new file. A file system may hand out the same
  // inode again, but the size still tells them apart: 25 bytes now against 4 in the note.
  std::filesystem::remove(board_.host("FILES/GAMES/TOOL.ARJ"));
  board_.write("FILES/GAMES/TOOL.ARJ", "another tool of that name");
  board_.write("FILES/UTILS/NEW.ZIP", "new");
  board_.write("FILES/UTILS/WRK.BBS", "NEW.ZIP New\r\n");
  EXPECT_EQ(board_.run("rafile import 7 C:\\FILES\\UTILS\\WRK.BBS").status, 0);
  EXPECT_FALSE(board_.exists("FILES/GAMES/GAME.ZIP"));
  EXPECT_TRUE(board_.exists("FILES/GAMES/TOOL.ARJ"));
  // The note for TOOL.ARJ must go as well, although its file was spared; otherwise it would be
  // looked at again by later commands.
  EXPECT_TRUE(FileBase(board_.base_path(), false).pending_deletions().empty());
}

// What SQLite would take as an empty base is refused, and left as it is: a
// FILEBASE.DB of 0 bytes, and its log without FILEBASE.DB (whose entries
// SQLite would drop; an empty log is none, as SQLite sees it).
TEST_F(RafileCommandTest, AnEmptyBaseFileOrALogWithoutItsBaseIsRefused) {
  board_.write("FILES/GAMES/GAME.ZIP", "game");
  board_.write("FILES/GAMES/WRK.BBS", "GAME.ZIP A game\r\n");
  struct Case {
    const char* file;
    const char* bytes;
    const char* says;
  };
  for (const Case& c : {Case{"BBS/FILEBASE.DB", "", "rafile: FILEBASE.DB is empty (0 bytes), so it holds no file base: "
                                                 "restore it from a backup, or delete it to start a new, empty file "
                                                 "base\r\n"},
                        Case{"BBS/FILEBASE.DB-wal", "frames of a lost base", "rafile: FILEBASE.DB is missing, but its log FILEBASE.DB-wal is "
                                                     "there and may hold entries: restore FILEBASE.DB from a backup, "
                                                     "or delete FILEBASE.DB-wal to start a new, empty file base\r\n"}}) {
    SCOPED_TRACE(c.file);
    board_.write(c.file, c.bytes);
    // One command that writes and one that only reads, as either could make SQLite create or reset
    // the database just by opening it.
    for (const char* command : {"rafile import 12 C:\\FILES\\GAMES\\WRK.BBS", "rafile list"}) {
      const RafileResult result = board_.run(command);
      EXPECT_EQ(result.status, kRafileFileBaseFailed) << command;
      EXPECT_EQ(result.error_output, c.says) << command;
    }
    EXPECT_EQ(std::filesystem::file_size(board_.host(c.file)), std::string(c.bytes).size());
    // True for the first case, where the empty file must still be there, and false for the second,
    // where the refusal must not have created a FILEBASE.DB beside the log.
    EXPECT_EQ(board_.exists("BBS/FILEBASE.DB"), std::string(c.file) == "BBS/FILEBASE.DB");
    // Cleared before the next case, or the log would be tried next to an empty FILEBASE.DB instead
    // of without one. After the last case it leaves the directory ready for a new base.
    std::filesystem::remove(board_.host(c.file));
  }
  EXPECT_EQ(board_.run("rafile import 12 C:\\FILES\\GAMES\\WRK.BBS").status, 0);
  EXPECT_EQ(board_.list(), "; Area 12\r\nGAME.ZIP     A game\r\n");
}

TEST_F(RafileCommandTest, BadInputIsReportedAndChangesNothing) {
  fill_base();
  board_.write("FILES/GAMES/ONLYLIST.BBS", "MISSING.ZIP Not there\r\n");
  board_.write("FILES/GAMES/BADNAME.BBS", "GAME.ZIP fine\r\nBAD|NAME.ZIP x\r\n");
  board_.write("FILES/GAMES/EMPTY.BBS", "");
  // The first line is good and the second is not, so the unchanged description "A game" at the end
  // proves that the whole list is checked before anything is entered.
  board_.write("FILES/GAMES/HALFGOOD.BBS", "GAME.ZIP Replaced?\r\nMISSING.ZIP Not there\r\n");
  const std::string before = board_.list();
  struct BadCase {
    const char* line;
    const char* message;
    int status = kRafileBadInput;
  };
  // The area numbers sit just outside the range, 0 and 65536, or are digits with a tail, as 1x.
  // Area 99 is unknown while area 7 merely lacks the file, which gives two messages. The /XJohn
  // row names a list that is bad too: the option is reported, so it is judged before the files of
  // the list.
  const std::vector<BadCase> cases = {
      {"rafile", "rafile: no command given (rafile --help shows the commands)\r\n", kRafileUsage},
      {"rafile move GAME.ZIP 12",
       "rafile: unknown command move (rafile --help shows the commands)\r\n", kRafileUsage},
      {"rafile import",
       "rafile: import needs an area and a list: rafile import AREA LIST [/UNAME]\r\n", kRafileUsage},
      {"rafile import 1x C:\\FILES\\GAMES\\WRK.BBS",
       "rafile: the area must be a number from 1 to 65535, not 1x\r\n"},
      {"rafile import 0 C:\\FILES\\GAMES\\WRK.BBS",
       "rafile: the area must be a number from 1 to 65535, not 0\r\n"},
      {"rafile import 65536 C:\\FILES\\GAMES\\WRK.BBS",
       "rafile: the area must be a number from 1 to 65535, not 65536\r\n"},
      {"rafile import -3 C:\\FILES\\GAMES\\WRK.BBS",
       "rafile: the area must be a number from 1 to 65535, not -3\r\n"},
      {"rafile import 12 C:\\FILES\\GAMES\\NONE.BBS",
       "rafile: cannot read the import list C:\\FILES\\GAMES\\NONE.BBS: File not found\r\n"},
      {"rafile import 12 C:\\NOWHERE\\WRK.BBS",
       "rafile: cannot read the import list C:\\NOWHERE\\WRK.BBS: Path not found\r\n"},
      {"rafile import 12 C:\\FILES\\GAMES\\ONLYLIST.BBS",
       "rafile: MISSING.ZIP is not in the directory of the import list\r\n"},
      {"rafile import 12 C:\\FILES\\GAMES\\HALFGOOD.BBS",
       "rafile: MISSING.ZIP is not in the directory of the import list\r\n"},
      {"rafile import 12 C:\\FILES\\GAMES\\BADNAME.BBS",
       "rafile: line 2 of the import list does not start with a valid file name\r\n"},
      {"rafile import 12 C:\\FILES\\GAMES\\EMPTY.BBS",
       "rafile: the import list C:\\FILES\\GAMES\\EMPTY.BBS holds no files\r\n"},
      {"rafile import 12 C:\\FILES\\GAMES\\HALFGOOD.BBS /XJohn",
       "rafile: unknown option /XJohn (only /UNAME is known)\r\n", kRafileUsage},
      {"rafile kill GAME.ZIP",
       "rafile: kill needs a file name and an area: rafile kill NAME AREA\r\n", kRafileUsage},
      {"rafile kill C:\\FILES\\GAMES\\GAME.ZIP 12",
       "rafile: kill takes a file name without drive or directory, not "
       "C:\\FILES\\GAMES\\GAME.ZIP\r\n"},
      {"rafile kill ..\\GAME.ZIP 12",
       "rafile: kill takes a file name without drive or directory, not ..\\GAME.ZIP\r\n"},
      {"rafile kill ../GAME.ZIP 12",
       "rafile: kill takes a file name without drive or directory, not ../GAME.ZIP\r\n"},
      {"rafile kill GAME.ZIPX 12", "rafile: GAME.ZIPX is not a valid file name\r\n"},
      {"rafile kill GAME.ZIP 99", "rafile: area 99 is not in the file base\r\n"},
      {"rafile kill GAME.ZIP 7", "rafile: no file GAME.ZIP in area 7\r\n"},
      {"rafile kill GAME.ZIP twelve",
       "rafile: the area must be a number from 1 to 65535, not twelve\r\n"},
      {"rafile list 99", "rafile: area 99 is not in the file base\r\n"},
      {"rafile list 12 13", "rafile: list takes at most an area: rafile list [AREA]\r\n", kRafileUsage},
  };
  for (const BadCase& c : cases) {
    RafileResult result = board_.run(c.line);
    EXPECT_EQ(result.status, c.status) << c.line;
    // Only the start is compared, over the length of the expected message, so further text after
    // it would not fail the test.
    EXPECT_EQ(result.error_output.substr(0, std::string(c.message).size()), c.message) << c.line;
    EXPECT_EQ(result.output, "") << c.line;
    EXPECT_EQ(board_.list(), before) << c.line;
  }
  EXPECT_TRUE(board_.exists("FILES/GAMES/GAME.ZIP"));
  EXPECT_EQ(entries(12)[0].description, "A game");
}

// A list that is there but cannot be read is the disk's refusal, not bad
// input: another exit status, and nothing changed.
TEST_F(RafileCommandTest, AnUnreadableListIsAnIoFailure) {
  fill_base();
  const std::string before = board_.list();
  board_.write("FILES/GAMES/WRK.BBS", "GAME.ZIP Again\r\n");
  FaultyFileSystem refusing(board_.fs());
  // Only the opening of the list is refused. The base was filled through the plain file system
  // before, so the status can come from nothing else.
  refusing.fail(Fault().of(FileOperation::open_for_reading).named("WRK.BBS").with(kAccessDenied));
  RafileResult result = board_.run_on(refusing, "rafile import 12 C:\\FILES\\GAMES\\WRK.BBS");
  EXPECT_EQ(result.status, kRafileIoFailure);
  EXPECT_EQ(result.error_output,
            "rafile: cannot read the import list C:\\FILES\\GAMES\\WRK.BBS: Access denied\r\n");
  EXPECT_EQ(board_.list(), before);
}

TEST_F(RafileCommandTest, NoFileBaseIsCreatedByAFailedImportAndNoneIsRead) {
  board_.write("FILES/GAMES/WRK.BBS", "MISSING.ZIP Not there\r\n");
  EXPECT_EQ(board_.run("rafile import 12 C:\\FILES\\GAMES\\WRK.BBS").status, kRafileBadInput);
  // The list is checked before the database is created; otherwise a mistyped first import would
  // leave an empty base behind, and the commands below would not report it as missing.
  EXPECT_FALSE(board_.exists("BBS/FILEBASE.DB"));
  RafileResult result = board_.run("rafile list");
  EXPECT_EQ(result.status, kRafileBadInput);
  EXPECT_EQ(result.error_output, "rafile: there is no file base FILEBASE.DB in C:\\BBS\r\n");
  EXPECT_EQ(board_.run("rafile kill A.ZIP 1").error_output, result.error_output);
}

TEST_F(RafileCommandTest, ALockedBaseIsWaitedForThenReported) {
  fill_base();
  board_.write("FILES/GAMES/NEW.ZIP", "new");
  board_.write("FILES/GAMES/WRK.BBS", "NEW.ZIP New\r\n");
  const std::string before = board_.list();
  {
    FileBase other(board_.base_path(), false);  // the BBS, say, in the middle of a change
    // Nothing is changed or committed through this transaction; holding it is enough to keep other
    // writers out until the block ends.
    FileBase::Transaction lock = other.begin();
    auto start = std::chrono::steady_clock::now();
    for (const char* line :
         {"rafile import 12 C:\\FILES\\GAMES\\WRK.BBS", "rafile kill GAME.ZIP 12"}) {
      RafileResult result = board_.run(line, RafileOptions{100});
      EXPECT_EQ(result.status, kRafileFileBaseFailed) << line;
      EXPECT_EQ(result.error_output,
                "rafile: the file base is locked by another program; try again later\r\n");
    }
    // Each of the two commands has to wait out its own 100 ms, so less than 200 ms together would
    // mean that one gave up at once.
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(200));
    EXPECT_EQ(board_.run("rafile list", RafileOptions{100}).output,
              before);  // readers are not blocked
  }
  EXPECT_EQ(board_.list(), before);
  EXPECT_TRUE(board_.exists("FILES/GAMES/GAME.ZIP"));
}

TEST_F(RafileCommandTest, SqlLookingNamesAndTextsAreData) {
  // An apostrophe is allowed in a DOS name, so the name as well as the texts would break a
  // statement put together from strings. The listings that follow need both tables and would fail
  // if either had been dropped.
  board_.write("FILES/GAMES/O'HARA.ZIP", "x");
  board_.write("FILES/GAMES/WRK.BBS", "O'HARA.ZIP '); DROP TABLE files; --\r\n");
  ASSERT_EQ(board_.run("rafile import 12 C:\\FILES\\GAMES\\WRK.BBS /URobert'); DROP TABLE areas;--")
                .status,
            0);
  EXPECT_EQ(board_.run("rafile list 12").output, "O'HARA.ZIP   '); DROP TABLE files; --\r\n");
  EXPECT_EQ(entries(12)[0].uploader, "Robert'); DROP TABLE areas;--");
  EXPECT_EQ(board_.run("rafile kill O'HARA.ZIP 12").status, 0);
  EXPECT_FALSE(board_.exists("FILES/GAMES/O'HARA.ZIP"));
  EXPECT_EQ(board_.list(), "; Area 12\r\n");
}

TEST_F(RafileCommandTest, HelpShowsTheCommands) {
  RafileResult result = board_.run("rafile --help");
  EXPECT_EQ(result.status, 0);
  // rfind with position 0 can match only at the very start, so this checks that the text begins
  // with the usage line, not that it occurs somewhere.
  EXPECT_EQ(result.output.rfind("Usage: rafile import AREA LIST [/UNAME]", 0), 0u);
  EXPECT_NE(result.output.find("rafile kill NAME AREA"), std::string::npos);
  EXPECT_NE(result.output.find("rafile list [AREA]"), std::string::npos);
}

}  // namespace
}  // namespace dromlex
