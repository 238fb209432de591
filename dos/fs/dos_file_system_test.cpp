/*
 * Runs DosFileSystem against real files in a temporary directory and compares what DOS names lead
 * to with what lies on the host. The fixture lays out two drives, and tests add files, links and
 * directories directly on the host before asking through DOS paths. Its file system has no
 * directory index, so such additions are seen by the next lookup. Refusals are checked by their
 * DosError text through failure_of, or as nullopt through host_file where the reason does not
 * matter. Tests that need other drive mappings or a controlled lifetime build a file system of
 * their own.
 */
#include "dos/fs/dos_file_system.h"

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>

#include <gtest/gtest.h>

#include "common/text_testing.h"
#include "dos/fs/dos_drives.h"
#include "dos/fs/drive_map.h"
#include "dos/fs/indexed_lookup.h"
#include "dos/fs/scratch_mark.h"
#include "tests/kit/temp_dir.h"

namespace dromlex {
namespace {

// A board below a temporary directory: drive C is "c", drive D is "d".
//   c/BBS/  c/fd/in/abcd1234.tic  c/fd/in/FILE.ZIP  c/fd/in/Long name.txt
//   c/fd/in/LINK.TIC -> abcd1234.tic  c/fd/in/SUBDIR/  d/X/
class DosFileSystemTest : public testing::Test {
 protected:
  DosFileSystemTest() {
    // mkdir makes one level at a time, so parents stand before their children in this list.
    for (const char* dir : {"c", "c/BBS", "c/fd", "c/fd/in", "c/fd/in/SUBDIR", "d", "d/X"}) {
      mkdir(tmp.file(dir).c_str(), 0755);
    }
    tmp.write("c/fd/in/abcd1234.tic", "tic");
    tmp.write("c/fd/in/FILE.ZIP", "zipped");
    // The blank and the length make this no 8.3 name; tests use it as a file that DOS paths must
    // not reach or list.
    tmp.write("c/fd/in/Long name.txt", "");
    // Lies beside the drive roots, not below them. Tests read it back to show that nothing reached
    // through a drive or a link touched it.
    tmp.write("outside.txt", "secret");
    symlink("abcd1234.tic", tmp.file("c/fd/in/LINK.TIC").c_str());
  }

  // `rest` is appended as it stands, without a slash, so c("x") names a sibling ending in "cx" and
  // c("/fd") a directory inside the drive.
  std::string c(std::string_view rest = "") const { return tmp.file("c") + std::string(rest); }
  // The second letter is lower case, so tests that say D: also rely on the letter being folded.
  std::string drives() const { return "C=" + c() + ";d=" + tmp.file("d"); }

  TempDir tmp;
  // Must follow tmp, whose path drives() uses. Both members are built before the constructor's
  // body runs, so the file system is set up before its directories are laid out.
  DosFileSystem fs{drives()};
};

// The host path of the regular file `dos_path`, or nullopt.
std::optional<std::string> host_file(FileSystem& fs, std::string_view dos_path) {
  try {
    // A missing file, a missing directory and an unmapped drive all end as nullopt here.
    return fs.path_to_read(dos_path);
  } catch (const DosError&) {
    return std::nullopt;
  }
}

TEST(DosDrives, Parsing) {
  // The two semicolons at the end leave empty entries, which are skipped and not taken as
  // malformed.
  std::vector<DriveMapping> drives = parse_dos_drives("C=/srv/bbs;d=/srv/files;;");
  ASSERT_EQ(drives.size(), 2u);
  EXPECT_EQ(drives[0].letter, 'C');
  EXPECT_EQ(drives[0].host_dir, "/srv/bbs");
  EXPECT_EQ(drives[1].letter, 'D');
  EXPECT_EQ(drives[1].host_dir, "/srv/files");

  // Text with no entry in it counts as unset and gives C: on the host root.
  for (const char* unset : {"", " ", ";"}) {
    drives = parse_dos_drives(unset);
    ASSERT_EQ(drives.size(), 1u) << unset;
    EXPECT_EQ(drives[0].letter, 'C');
    EXPECT_EQ(drives[0].host_dir, "/");
  }
  // In turn: a digit as letter, two letters, a colon for the equals sign, no directory, no letter,
  // one letter twice in different case, and a path alone.
  for (const char* bad : {"1=/srv", "CC=/srv", "C:/srv", "C=", "=/srv", "C=/a;c=/b", "/srv/bbs"}) {
    EXPECT_THROW(parse_dos_drives(bad), DosError) << bad;
  }
}

TEST_F(DosFileSystemTest, DrivesAndCanonicalRoots) {
  // One root ends in a slash and the other goes through "..", yet the host paths expected below
  // are the plain ones.
  DosFileSystem other("d=" + tmp.file("d") + "/;C=" + tmp.path() + "/c/../c");
  EXPECT_TRUE(other.has_drive('c'));
  EXPECT_TRUE(other.has_drive('D'));
  EXPECT_FALSE(other.has_drive('E'));
  EXPECT_EQ(other.host_directory_path("C:\\"), c());
  EXPECT_EQ(other.host_directory_path("d:\\"), tmp.file("d"));
  EXPECT_EQ(other.current_drive(), 'D');  // the first one listed
  EXPECT_EQ(other.current_directory(), "D:\\");
  EXPECT_THROW(other.volume_serial('E'), DosError);
  EXPECT_NE(other.volume_serial('C'), other.volume_serial('D'));
  EXPECT_THROW(other.set_current_drive('E'), DosError);

  // One malformed entry fails the construction, even after a good one.
  EXPECT_THROW(DosFileSystem("C=/srv;7=/x"), DosError);
  DosFileSystem host_root("");
  EXPECT_EQ(host_root.host_directory_path("C:\\"), "/");
  // The directory need not exist on the host, as the answer comes from the text alone.
  EXPECT_EQ(host_root.absolute("/srv/fido/in"), "C:\\SRV\\FIDO\\IN");
}

TEST_F(DosFileSystemTest, PathForms) {
  // C: now stands in \FD\IN and D: in \X, with C: still current; the relative paths in the table
  // are resolved against these.
  fs.change_directory("C:\\FD\\IN");
  fs.change_directory("D:\\X");
  // Relative forms start from the drive's own directory: "D:FILE" adds to \X. Steps up stop at the
  // root, so four times ".." from \FD\IN, only two levels deep, gives "C:\".
  struct Case {
    const char* path;
    const char* absolute;
  } cases[] = {
      {"FILE.ZIP", "C:\\FD\\IN\\FILE.ZIP"},   {"c:file.zip", "C:\\FD\\IN\\FILE.ZIP"},
      {"D:FILE", "D:\\X\\FILE"},              {"D:", "D:\\X"},
      {"\\BBS\\X.CFG", "C:\\BBS\\X.CFG"},     {"/fd/out", "C:\\FD\\OUT"},
      {"d:\\", "D:\\"},                       {"..", "C:\\FD"},
      {"..\\..\\..\\..", "C:\\"},             {"C:\\..\\FD", "C:\\FD"},
      {".\\SUBDIR\\.", "C:\\FD\\IN\\SUBDIR"}, {"SUBDIR\\..\\A.TIC", "C:\\FD\\IN\\A.TIC"},
      {"AB      .TIC", "C:\\FD\\IN\\AB.TIC"}, {"\\fd\\\\in\\", "C:\\FD\\IN"},
      {"", "C:\\FD\\IN"},
  };
  for (const Case& c : cases) EXPECT_EQ(fs.absolute(c.path), c.absolute) << c.path;
  EXPECT_THROW(fs.absolute("E:\\X"), DosError);
  EXPECT_EQ(failure_of([&] { fs.absolute("E:\\X"); }), kInvalidDrive);
}

TEST_F(DosFileSystemTest, EachDriveKeepsItsCurrentDirectory) {
  fs.change_directory("\\fd\\in");
  fs.change_directory("D:\\x");
  EXPECT_EQ(fs.current_drive(), 'C');
  EXPECT_EQ(fs.current_directory(), "C:\\FD\\IN");
  EXPECT_EQ(fs.current_directory_on('d'), "D:\\X");
  EXPECT_EQ(fs.host_current_directory(), c("/fd/in"));
  EXPECT_EQ(host_file(fs, "abcd1234.tic"), c("/fd/in/abcd1234.tic"));

  fs.set_current_drive('d');
  EXPECT_EQ(fs.current_directory(), "D:\\X");
  EXPECT_EQ(fs.host_current_directory(), tmp.file("d/X"));
  // With no backslash after the colon the name is taken from C:'s own directory, although D: is
  // current.
  EXPECT_EQ(host_file(fs, "C:FILE.ZIP"), c("/fd/in/FILE.ZIP"));
  fs.change_directory("..");
  EXPECT_EQ(fs.current_directory(), "D:\\");
  fs.change_directory("..");  // at the root ".." stays there
  EXPECT_EQ(fs.current_directory(), "D:\\");
  EXPECT_EQ(fs.current_directory_on('C'), "C:\\FD\\IN");
}

TEST_F(DosFileSystemTest, CurrentDirectoryFromTheHostLongestRootWins) {
  mkdir(c("/fd/in/SUBDIR/deep").c_str(), 0755);
  // E:'s root lies inside C:'s, so a directory below it could be named through either drive.
  DosFileSystem nested("C=" + c() + ";E=" + c("/fd/in"));
  // Seen from C: this would be \FD\IN\SUBDIR\DEEP; the longer root matches, which leaves
  // \SUBDIR\DEEP on E:.
  ASSERT_TRUE(nested.set_current_from_host(c("/fd/in/SUBDIR/deep")));
  EXPECT_EQ(nested.current_directory(), "E:\\SUBDIR\\DEEP");
  EXPECT_EQ(nested.host_current_directory(), c("/fd/in/SUBDIR/deep"));
  // /fd is above E:'s root, so only C: can hold it. E: keeps the directory it was given before.
  ASSERT_TRUE(nested.set_current_from_host(c("/fd")));
  EXPECT_EQ(nested.current_directory(), "C:\\FD");
  EXPECT_EQ(nested.current_directory_on('E'), "E:\\SUBDIR\\DEEP");

  // The temporary directory is the parent of C:'s root and so on no drive.
  EXPECT_FALSE(nested.set_current_from_host(tmp.path()));
  EXPECT_FALSE(nested.set_current_from_host(c("x")));  // ".../cx" is not below ".../c"
  mkdir(c("/Long dir").c_str(), 0755);
  EXPECT_FALSE(nested.set_current_from_host(c("/Long dir")));
  // None of the three refused calls above moved the drive or the directory.
  EXPECT_EQ(nested.current_directory(), "C:\\FD");

  EXPECT_EQ(nested.dos_path_of_host(c("/fd/in/FILE.ZIP")), "E:\\FILE.ZIP");
  // NEW.CFG was never created; translating a host path does not need the file.
  EXPECT_EQ(nested.dos_path_of_host(c("/BBS/NEW.CFG")), "C:\\BBS\\NEW.CFG");
  EXPECT_EQ(nested.dos_path_of_host(tmp.file("outside.txt")), std::nullopt);
}

TEST_F(DosFileSystemTest, StartedInAHostDirectory) {
  DosFileSystem on_c("C=" + c());
  on_c.start_in(c("/fd/in"));
  EXPECT_EQ(on_c.current_directory(), "C:\\FD\\IN");
  // C: is rooted at the other tree here, so the start directory lies outside it.
  DosFileSystem elsewhere("C=" + tmp.file("d"));
  EXPECT_THROW(elsewhere.start_in(c("/fd/in")), DosError);
  DosFileSystem whole_host("");
  EXPECT_THROW(whole_host.start_in(c("/fd/in")), DosError);  // the temporary name is no 8.3 name
  // The root itself has no components, so there is no name that could fail the 8.3 rule.
  whole_host.start_in("/");
  EXPECT_EQ(whole_host.current_directory(), "C:\\");
}

TEST_F(DosFileSystemTest, LookupsIgnoreCaseSameSpellingFirst) {
  EXPECT_EQ(host_file(fs, "C:\\FD\\IN\\ABCD1234.TIC"), c("/fd/in/abcd1234.tic"));
  EXPECT_EQ(host_file(fs, "c:/Fd/In/File.Zip"), c("/fd/in/FILE.ZIP"));
  EXPECT_EQ(fs.host_directory_path("\\FD\\IN\\subdir"), c("/fd/in/SUBDIR"));
  EXPECT_EQ(host_file(fs, "\\FD\\IN\\abcd1234.TIC"), c("/fd/in/abcd1234.tic"));
  EXPECT_EQ(host_file(fs, "\\FD\\IN\\missing.tic"), std::nullopt);

  // From here three files share one DOS name, and the order of preference decides: the spelling
  // asked for, then all upper case, then all lower case, then byte order.
  tmp.write("c/fd/in/ABCD1234.TIC", "upper");
  tmp.write("c/fd/in/Abcd1234.Tic", "mixed");
  EXPECT_EQ(host_file(fs, "\\FD\\IN\\ABCD1234.TIC"), c("/fd/in/ABCD1234.TIC"));
  EXPECT_EQ(host_file(fs, "\\FD\\IN\\abcd1234.tic"), c("/fd/in/abcd1234.tic"));
  EXPECT_EQ(host_file(fs, "\\FD\\IN\\aBCD1234.tic"), c("/fd/in/ABCD1234.TIC"));  // upper case next
  tmp.write("c/fd/in/Mixed.Zip", "");
  // Neither name is all of one case, so bytes decide, and 'M' (77) sorts before 'm' (109).
  tmp.write("c/fd/in/mIXED.zIP", "");
  EXPECT_EQ(host_file(fs, "\\FD\\IN\\MIXED.ZIP"), c("/fd/in/Mixed.Zip"));  // first in byte order
  tmp.write("c/fd/in/mixed.zip", "");
  EXPECT_EQ(host_file(fs, "\\FD\\IN\\MIXED.ZIP"), c("/fd/in/mixed.zip"));  // lower case before others

  // The lookup is used directly from here to see how a path is split before any file is opened.
  DriveMap drive_map(drives());
  IndexedLookup lookup(drive_map, nullptr);
  auto parts = lookup.split("\\fd\\IN\\new     .tic");
  ASSERT_TRUE(parts);
  EXPECT_EQ(parts->host_dir, c("/fd/in"));
  // Blanks before the dot are gone but the case is as typed; upper case is applied later, when a
  // new file's host name is made.
  EXPECT_EQ(parts->name, "new.tic");
  auto root = lookup.split("C:\\");
  ASSERT_TRUE(root);
  EXPECT_EQ(root->host_dir, c());
  EXPECT_EQ(root->name, "");
  EXPECT_FALSE(lookup.split("\\NOWHERE\\X.TIC"));
  // The lookup answers nullopt for an unmapped drive, as for a missing directory; turning that
  // into an error is left to its callers.
  EXPECT_FALSE(lookup.split("E:X.TIC"));
}

TEST_F(DosFileSystemTest, NewNamesAreUpperCaseExistingOnesKeptBlanksBeforeDotIgnored) {
  fs.change_directory("\\FD\\IN");
  // Only the path is formed; the call creates no file.
  EXPECT_EQ(fs.path_to_write("new.tic"), c("/fd/in/NEW.TIC"));
  EXPECT_EQ(fs.path_to_write("ab      .tic"), c("/fd/in/AB.TIC"));
  // The existing file's lower-case spelling wins over the one typed.
  EXPECT_EQ(fs.path_to_write("ABCD1234.TIC"), c("/fd/in/abcd1234.tic"));
  EXPECT_EQ(fs.path_to_write("\\bbs\\dromlex.cfg"), c("/BBS/DROMLEX.CFG"));
  EXPECT_EQ(fs.path_to_read("abcd1234 .tic"), c("/fd/in/abcd1234.tic"));

  fs.delete_file("AbCd1234.TiC");
  EXPECT_EQ(host_file(fs, "ABCD1234.TIC"), std::nullopt);
}

TEST_F(DosFileSystemTest, ListShowsValidNamesOfFilesAndDirectoriesOnly) {
  // Eleven letters before the dot, where 8.3 allows eight.
  tmp.write("c/fd/in/toolongname.tic", "");
  tmp.write("c/fd/in/b.tic", "12345");
  // The pipe's name is valid, so only its type can keep it out of the listing. The same goes for
  // the link made next.
  mkfifo(tmp.file("c/fd/in/PIPE.TIC").c_str(), 0644);
  symlink("SUBDIR", tmp.file("c/fd/in/DIRLINK").c_str());

  std::vector<std::string> names;
  for (const auto& entry : fs.list("\\FD\\IN\\*.*")) names.push_back(entry.name);
  EXPECT_EQ(names, (std::vector<std::string>{"ABCD1234.TIC", "B.TIC", "FILE.ZIP", "SUBDIR"}));

  auto tics = fs.list("\\FD\\IN\\*.tic");
  // PIPE.TIC and LINK.TIC match the pattern as well, but are neither regular files nor
  // directories.
  ASSERT_EQ(tics.size(), 2u);
  EXPECT_EQ(tics[1].name, "B.TIC");
  EXPECT_EQ(tics[1].size, 5u);
  EXPECT_FALSE(tics[1].is_directory);
  EXPECT_GT(tics[1].modified, 0);

  // Without a dot the pattern asks for an empty extension, and SUBDIR is the only such name left.
  auto bare = fs.list("\\FD\\IN\\*");
  ASSERT_EQ(bare.size(), 1u);
  EXPECT_EQ(bare[0].name, "SUBDIR");
  EXPECT_TRUE(bare[0].is_directory);
}

TEST_F(DosFileSystemTest, ListShowsOneEntryPerDosNameTheOneALookupFinds) {
  tmp.write("c/fd/in/file.zip", "lower");
  tmp.write("c/fd/in/b.tic", "");
  tmp.write("c/fd/in/B.tic", "");
  tmp.write("c/fd/in/c.TIC", "");
  tmp.write("c/fd/in/c.tic", "");
  auto entries = fs.list("\\FD\\IN\\*.*");
  // The five are ABCD1234.TIC, B.TIC, C.TIC, FILE.ZIP and SUBDIR; the B, C and FILE names each
  // stand for two host files.
  ASSERT_EQ(entries.size(), 5u);
  EXPECT_EQ(entries[1].name, "B.TIC");
  EXPECT_EQ(host_file(fs, "\\FD\\IN\\B.TIC"), c("/fd/in/b.tic"));
  EXPECT_EQ(host_file(fs, "\\FD\\IN\\C.TIC"), c("/fd/in/c.tic"));
  // The path asks in upper case, so the file of that very spelling is found before file.zip.
  EXPECT_EQ(host_file(fs, "\\FD\\IN\\FILE.ZIP"), c("/fd/in/FILE.ZIP"));
}

TEST_F(DosFileSystemTest, SymbolicLinksAreNotFilesButLeadToDirectories) {
  EXPECT_EQ(host_file(fs, "\\FD\\IN\\LINK.TIC"), std::nullopt);
  EXPECT_EQ(failure_of([&] { fs.path_to_read("\\FD\\IN\\LINK.TIC"); }), kFileNotFound);
  EXPECT_EQ(failure_of([&] { fs.path_to_write("\\FD\\IN\\LINK.TIC"); }), kAccessDenied);
  EXPECT_EQ(failure_of([&] { fs.delete_file("\\FD\\IN\\LINK.TIC"); }), kFileNotFound);
  struct stat st{};
  // The refused deletion must have left the link itself in place, which lstat sees without
  // following it.
  EXPECT_EQ(lstat(c("/fd/in/LINK.TIC").c_str(), &st), 0);

  symlink(c("/fd/in").c_str(), c("/INBOUND").c_str());
  // The host path goes through the link's own name and is not resolved to /fd/in.
  EXPECT_EQ(host_file(fs, "\\INBOUND\\FILE.ZIP"), c("/INBOUND/FILE.ZIP"));
  fs.change_directory("\\inbound");
  EXPECT_EQ(fs.current_directory(), "C:\\INBOUND");
}

TEST_F(DosFileSystemTest, FailureDescriptions) {
  fs.change_directory("\\FD\\IN");
  using Operation = std::function<void(DosFileSystem&, const char*)>;
  Operation read = [](DosFileSystem& f, const char* p) { f.path_to_read(p); };
  Operation write = [](DosFileSystem& f, const char* p) { f.path_to_write(p); };
  Operation remove = [](DosFileSystem& f, const char* p) { f.delete_file(p); };
  Operation cd = [](DosFileSystem& f, const char* p) { f.change_directory(p); };
  // Each row gives an operation, a path and the expected text. An unmapped drive is a missing path
  // for these operations, whereas absolute and list call it an invalid drive.
  struct Case {
    const char* what;
    Operation operation;
    const char* path;
    const char* failure;
  } cases[] = {
      {"read", read, "MISSING.TIC", kFileNotFound},
      {"read", read, "\\NOWHERE\\FILE.ZIP", kPathNotFound},
      {"read", read, "SUBDIR", kFileNotFound},
      {"read", read, "FILE.ZIP\\X", kPathNotFound},
      {"read", read, "E:\\FILE.ZIP", kPathNotFound},
      {"read", read, "Long name.txt", kFileNotFound},
      {"read", read, "\\", kFileNotFound},
      {"write", write, "\\NOWHERE\\NEW.TIC", kPathNotFound},
      {"write", write, "FILE.ZIP\\NEW.TIC", kPathNotFound},
      {"write", write, "SUBDIR", kAccessDenied},
      {"write", write, "BAD*.TIC", kAccessDenied},
      {"write", write, "TOOLONGNAME.TIC", kAccessDenied},
      {"delete", remove, "MISSING.TIC", kFileNotFound},
      {"delete", remove, "\\NOWHERE\\X", kPathNotFound},
      {"delete", remove, "SUBDIR", kFileNotFound},
      {"cd", cd, "\\NOWHERE", kPathNotFound},
      {"cd", cd, "FILE.ZIP", kPathNotFound},
      {"cd", cd, "E:\\", kPathNotFound},
      {"cd", cd, "Long name.txt", kPathNotFound},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(failure_of([&] { c.operation(fs, c.path); }), c.failure) << c.what << " " << c.path;
  }
  // The failed changes of directory in the table must not have moved anything.
  EXPECT_EQ(fs.current_directory(), "C:\\FD\\IN");
}

TEST_F(DosFileSystemTest, NothingOutsideADriveRootIsReached) {
  DosFileSystem drive_c("C=" + c());
  for (const char* path : {"..\\OUTSIDE.TXT", "\\..\\OUTSIDE.TXT", "C:..\\..\\OUTSIDE.TXT",
                           "../outside.txt", "\\FD\\..\\..\\OUTSIDE.TXT"}) {
    EXPECT_EQ(host_file(drive_c, path), std::nullopt) << path;
    EXPECT_EQ(failure_of([&] { drive_c.path_to_read(path); }), kFileNotFound) << path;
    // Steps above the root are dropped, so each form names OUTSIDE.TXT in C:'s own root, not the
    // file beside it.
    EXPECT_EQ(drive_c.path_to_write(path), c("/OUTSIDE.TXT")) << path;
  }
  DriveMap drive_map("C=" + c());
  IndexedLookup lookup(drive_map, nullptr);
  // Handing names straight to find passes by the path splitting, so find itself has to refuse a
  // slash or "..".
  EXPECT_EQ(lookup.find(c(), "../outside.txt"), std::nullopt);
  EXPECT_EQ(lookup.find(c("/fd"), ".."), std::nullopt);
}

// Runs `action` in a child process without root's privileges: its result,
// or nullopt when the privileges cannot be dropped.
std::optional<bool> unprivileged(const std::function<bool()>& action) {
  // The child answers through its exit code: 0 for true, 1 for false and 2 when it is still
  // privileged.
  constexpr int kCannotDrop = 2;
  pid_t child = fork();
  if (child == 0) {
    // The group goes first, because after setuid the process may no longer change it. _exit ends
    // the child without running the parent's cleanup a second time.
    if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(kCannotDrop);
    _exit(action() ? 0 : 1);
  }
  int status = 0;
  waitpid(child, &status, 0);
  // A child ended by a signal gives nullopt too, so the caller cannot tell it from failed
  // dropping.
  if (!WIFEXITED(status) || WEXITSTATUS(status) == kCannotDrop) return std::nullopt;
  return WEXITSTATUS(status) == 0;
}

TEST_F(DosFileSystemTest, RefusedPermissionIsAccessDenied) {
  // The unprivileged child needs search permission on the temporary directory to reach the drive
  // at all.
  chmod(tmp.path().c_str(), 0755);
  // Deleting a name needs write permission on its directory, not on the file. Root would pass over
  // these bits, hence the child process.
  chmod(c("/fd/in").c_str(), 0555);
  std::optional<bool> denied = unprivileged([&] {
    return failure_of([&] { fs.delete_file("\\FD\\IN\\FILE.ZIP"); }) == kAccessDenied;
  });
  // Restored before the skip and the checks, so the directory is writable again however the test
  // ends.
  chmod(c("/fd/in").c_str(), 0755);
  if (!denied) GTEST_SKIP() << "cannot drop privileges here";
  EXPECT_TRUE(*denied);
  EXPECT_TRUE(host_file(fs, "\\FD\\IN\\FILE.ZIP"));
}

TEST_F(DosFileSystemTest, StatusTellsKindSizeAndIdentity) {
  EntryStatus file = fs.status("c:\\fd\\in\\file.zip");
  EXPECT_EQ(file.kind, EntryKind::file);
  EXPECT_EQ(file.size, 6u);
  EXPECT_EQ(fs.status("\\FD\\IN\\SUBDIR").kind, EntryKind::directory);
  EXPECT_EQ(fs.status("C:\\").kind, EntryKind::directory);
  for (const char* missing : {"\\FD\\IN\\NONE.ZIP", "\\FD\\IN\\LINK.TIC", "\\NOWHERE\\X", "E:\\X",
                              "\\FD\\IN\\Long name.txt"}) {
    // status answers with a kind and does not throw, even for an unmapped drive or a missing
    // directory.
    EXPECT_EQ(fs.status(missing).kind, EntryKind::missing) << missing;
  }
  fs.change_directory("\\FD\\IN");
  // The identity belongs to the file and not to the path text: a relative name gives the same one
  // as the full path above.
  EXPECT_EQ(fs.status("FILE.ZIP").identity, file.identity);
  EXPECT_NE(fs.status("ABCD1234.TIC").identity, file.identity);
}

TEST_F(DosFileSystemTest, ListByDosPattern) {
  std::vector<std::string> names;
  for (const ListedEntry& entry : fs.list("C:\\FD\\IN\\*.*")) names.push_back(entry.name);
  EXPECT_EQ(names, (std::vector<std::string>{"ABCD1234.TIC", "FILE.ZIP", "SUBDIR"}));
  // A name without wildcards goes through a single lookup, which still has to ignore case.
  std::vector<ListedEntry> zip = fs.list("\\fd\\in\\file.zip");
  ASSERT_EQ(zip.size(), 1u);
  EXPECT_EQ(zip[0].size, 6u);
  // A missing directory and an unmapped drive give different errors here.
  EXPECT_EQ(failure_of([&] { fs.list("\\NOWHERE\\*.*"); }), kPathNotFound);
  EXPECT_EQ(failure_of([&] { fs.list("E:\\*.*"); }), kInvalidDrive);
}

TEST_F(DosFileSystemTest, ReadersAndWriters) {
  fs.change_directory("\\FD");
  auto created = fs.open_for_writing("new.txt");
  created->write("one");
  created->close();
  // The file was created as NEW.TXT from a lower-case name; opening it in another case must add to
  // it and not start a second one.
  auto appended = fs.open_for_appending("NEW.TXT");
  appended->write(" two");
  appended->close();
  EXPECT_EQ(tmp.read("c/fd/NEW.TXT"), "one two");
  EXPECT_EQ(fs.open_for_reading("new.txt")->read_rest(), "one two");

  // A replacement keeps the permissions and time it is given.
  EntryStatus source = fs.status("\\FD\\IN\\FILE.ZIP");
  // A time far in the past cannot be mistaken for the moment of writing.
  source.modified = {1000000000, 0};
  auto replacing = fs.open_for_replacing("new.txt", &source);
  replacing->write("three");
  // Until close the old content stays readable under the name; the new text takes its place only
  // then.
  EXPECT_EQ(tmp.read("c/fd/NEW.TXT"), "one two");
  replacing->close();
  EXPECT_EQ(tmp.read("c/fd/NEW.TXT"), "three");
  EXPECT_EQ(fs.status("NEW.TXT").modified.tv_sec, 1000000000);
  EXPECT_EQ(fs.list("*.*").size(), 2u);  // IN and NEW.TXT: no temporary left

  EXPECT_EQ(failure_of([&] { fs.open_for_reading("NONE.TXT"); }), kFileNotFound);
  EXPECT_EQ(failure_of([&] { fs.open_for_writing("\\NOWHERE\\X.TXT"); }), kPathNotFound);
  EXPECT_EQ(failure_of([&] { fs.open_for_replacing("IN"); }), kAccessDenied);
}

TEST_F(DosFileSystemTest, CopiesKeepTheTimeLinksShareTheFile) {
  fs.change_directory("\\FD\\IN");
  fs.copy_file("FILE.ZIP", "\\BBS\\copy.zip");
  EXPECT_EQ(tmp.read("c/BBS/COPY.ZIP"), "zipped");
  EntryStatus source = fs.status("FILE.ZIP");
  EntryStatus copy = fs.status("\\BBS\\COPY.ZIP");
  EXPECT_EQ(copy.modified.tv_sec, source.modified.tv_sec);
  // The copy is a file of its own, in contrast to the link made below.
  EXPECT_NE(copy.identity, source.identity);
  EXPECT_EQ(failure_of([&] { fs.copy_file("NONE.ZIP", "X.ZIP"); }), kFileNotFound);
  EXPECT_EQ(failure_of([&] { fs.copy_file("FILE.ZIP", "SUBDIR"); }), kAccessDenied);

  EXPECT_TRUE(fs.link_file("FILE.ZIP", "\\BBS\\COPY.ZIP"));  // replacing the copy
  // Equal identity shows that the two names now share one file and that the earlier copy is gone.
  EXPECT_EQ(fs.status("\\BBS\\COPY.ZIP").identity, source.identity);
  // link_file reports what it cannot do as false, where copy_file throws for the same arguments.
  EXPECT_FALSE(fs.link_file("FILE.ZIP", "SUBDIR"));
  EXPECT_FALSE(fs.link_file("NONE.ZIP", "X.ZIP"));
  EXPECT_EQ(fs.list("\\BBS\\*.*").size(), 1u);  // no temporary left
}

TEST_F(DosFileSystemTest, RenameNeverReplacesReplaceDoes) {
  fs.change_directory("\\FD\\IN");
  EXPECT_EQ(failure_of([&] { fs.rename("FILE.ZIP", "abcd1234.tic"); }), kAccessDenied);
  EXPECT_EQ(failure_of([&] { fs.rename("FILE.ZIP", "SUBDIR"); }), kAccessDenied);
  EXPECT_EQ(failure_of([&] { fs.rename("FILE.ZIP", "BAD*.ZIP"); }), kAccessDenied);
  EXPECT_EQ(failure_of([&] { fs.rename("NONE.ZIP", "X.ZIP"); }), kFileNotFound);
  EXPECT_EQ(failure_of([&] { fs.rename("FILE.ZIP", "\\NOWHERE\\X.ZIP"); }), kPathNotFound);
  // Checked after the refused renames: the target of the first one still holds its own text.
  EXPECT_EQ(tmp.read("c/fd/in/abcd1234.tic"), "tic");

  fs.rename("file.zip", "\\BBS\\moved.zip");
  EXPECT_EQ(tmp.read("c/BBS/MOVED.ZIP"), "zipped");
  fs.replace("\\BBS\\MOVED.ZIP", "ABCD1234.TIC");
  // The content is the replacement's, while the name on the host keeps its lower-case spelling.
  EXPECT_EQ(tmp.read("c/fd/in/abcd1234.tic"), "zipped");
  EXPECT_EQ(fs.status("\\BBS\\MOVED.ZIP").kind, EntryKind::missing);
  EXPECT_EQ(failure_of([&] { fs.replace("ABCD1234.TIC", "SUBDIR"); }), kAccessDenied);
}

// Descriptors of this process that still hold a removed file.
int held_removed_files() {
  int held = 0;
  for (const auto& fd : std::filesystem::directory_iterator("/proc/self/fd")) {
    // A descriptor may be closed between listing and reading its link; the error code form then
    // gives an empty path instead of throwing.
    std::error_code ec;
    std::string target = std::filesystem::read_symlink(fd.path(), ec).string();
    // Linux adds " (deleted)", ten characters long, to the link target of an open file whose name
    // is gone.
    if (target.size() > 10 && target.compare(target.size() - 10, 10, " (deleted)") == 0) ++held;
  }
  return held;
}

// A deleted name is gone at once; the space of a large file comes back
// before delete_file returns, that of a small one by the file system's end.
TEST_F(DosFileSystemTest, DeletedFilesAreLetGo) {
  tmp.write("c/BBS/BIG.ZIP", std::string(256 * 1024, 'x'));
  ASSERT_EQ(held_removed_files(), 0);
  {
    // A file system of its own in an inner scope, so that its destructor runs before the last
    // count.
    DosFileSystem own(drives());
    own.delete_file("\\BBS\\BIG.ZIP");
    EXPECT_EQ(held_removed_files(), 0);
    own.delete_file("\\FD\\IN\\ABCD1234.TIC");
    // The descriptor of a small file may still be held at this point, so only the name is checked,
    // not the count.
    EXPECT_EQ(own.status("\\FD\\IN\\ABCD1234.TIC").kind, EntryKind::missing);
    EXPECT_EQ(failure_of([&] { own.delete_file("\\FD\\IN\\ABCD1234.TIC"); }), kFileNotFound);
  }
  EXPECT_EQ(held_removed_files(), 0);
}

TEST_F(DosFileSystemTest, MakeAndRemoveDirectories) {
  fs.make_directory("\\FD\\new");
  EXPECT_EQ(fs.status("\\FD\\NEW").kind, EntryKind::directory);
  EXPECT_EQ(failure_of([&] { fs.make_directory("\\FD\\NEW"); }), kAccessDenied);
  EXPECT_EQ(failure_of([&] { fs.make_directory("\\FD\\IN\\FILE.ZIP"); }), kAccessDenied);
  EXPECT_EQ(failure_of([&] { fs.make_directory("\\NOWHERE\\NEW"); }), kPathNotFound);

  EXPECT_EQ(failure_of([&] { fs.remove_directory("\\FD\\IN"); }), kAccessDenied);  // not empty
  // A file is no directory to remove, so the path counts as not found, while a directory that is
  // in use or not empty is denied.
  EXPECT_EQ(failure_of([&] { fs.remove_directory("\\FD\\IN\\FILE.ZIP"); }), kPathNotFound);
  fs.change_directory("\\FD\\NEW");
  EXPECT_EQ(failure_of([&] { fs.remove_directory("\\FD\\NEW"); }), kAccessDenied);  // current
  // The step up makes \FD current, after which the same removal goes through.
  fs.change_directory("..");
  fs.remove_directory("new");
  EXPECT_EQ(fs.status("\\FD\\NEW").kind, EntryKind::missing);
}

TEST_F(DosFileSystemTest, RemoveHiddenEntriesKeepsWhatDosSees) {
  mkdir(c("/fd/in/.hidden").c_str(), 0755);
  tmp.write("c/fd/in/.hidden/x", "x");
  // The link leads out of the drive; removing it must take the link and leave its target, as the
  // last check confirms.
  symlink(tmp.file("outside.txt").c_str(), c("/fd/in/out").c_str());
  fs.remove_hidden_entries("\\FD\\IN");
  std::vector<std::string> left;
  for (const auto& entry : std::filesystem::directory_iterator(c("/fd/in"))) {
    left.push_back(entry.path().filename().string());
  }
  // The iterator gives no fixed order. Sorting by bytes puts the upper-case names before the
  // lower-case one.
  std::sort(left.begin(), left.end());
  // LINK.TIC is gone although its name is valid, since DOS names do not show links. "Long
  // name.txt" went for its name.
  EXPECT_EQ(left, (std::vector<std::string>{"FILE.ZIP", "SUBDIR", "abcd1234.tic"}));
  EXPECT_EQ(tmp.read("outside.txt"), "secret");
}

// A scratch directory is made and marked, or taken when marked or empty;
// anything else of its name is in the way and is left alone. Its mark
// survives the removal of hidden entries and does not keep it from going.
TEST_F(DosFileSystemTest, ScratchDirectoriesAreTheRunsOwn) {
  EXPECT_EQ(fs.claim_scratch_directory("\\FD\\IN\\WRK"), ScratchClaim::ready);
  EXPECT_TRUE(fs.is_scratch_directory("\\FD\\IN\\wrk"));
  EXPECT_TRUE(std::filesystem::is_regular_file(c("/fd/in/WRK/") + kScratchMarkName));
  // Content from an earlier run does not stop a new claim as long as the mark is there.
  tmp.write("c/fd/in/WRK/MEMBER.TXT", "left by a killed run");
  EXPECT_EQ(fs.claim_scratch_directory("\\FD\\IN\\WRK"), ScratchClaim::ready);
  // MEMBER.TXT is what blocks the removal; once it is deleted, the same call succeeds with only
  // the mark left inside.
  EXPECT_EQ(failure_of([&] { fs.remove_directory("\\FD\\IN\\WRK"); }), kAccessDenied);  // not empty
  fs.remove_hidden_entries("\\FD\\IN\\WRK");
  fs.delete_file("\\FD\\IN\\WRK\\MEMBER.TXT");
  EXPECT_TRUE(fs.is_scratch_directory("\\FD\\IN\\WRK"));
  fs.remove_directory("\\FD\\IN\\WRK");
  EXPECT_FALSE(std::filesystem::exists(c("/fd/in/WRK")));

  mkdir(c("/fd/in/EMPTY").c_str(), 0755);  // as a run stopped between mark and directory leaves it
  EXPECT_EQ(fs.claim_scratch_directory("\\FD\\IN\\EMPTY"), ScratchClaim::ready);
  EXPECT_TRUE(fs.is_scratch_directory("\\FD\\IN\\EMPTY"));

  // Three links, to a directory, to a file and to nothing: each is reported as a link, whatever it
  // leads to.
  symlink(c("/fd/in/SUBDIR").c_str(), c("/fd/in/DIRLINK").c_str());
  symlink(tmp.file("outside.txt").c_str(), c("/fd/in/FILELINK").c_str());
  symlink(c("/nowhere").c_str(), c("/fd/in/DANGLING").c_str());
  // With a file in it and no mark, SUBDIR can be neither taken as empty nor recognised as a
  // scratch directory.
  tmp.write("c/fd/in/SUBDIR/NOTES.TXT", "the sysop's");
  EXPECT_EQ(fs.claim_scratch_directory("\\FD\\IN\\FILE.ZIP"), ScratchClaim::file_in_the_way);
  EXPECT_EQ(fs.claim_scratch_directory("\\FD\\IN\\DIRLINK"), ScratchClaim::link_in_the_way);
  EXPECT_EQ(fs.claim_scratch_directory("\\FD\\IN\\FILELINK"), ScratchClaim::link_in_the_way);
  EXPECT_EQ(fs.claim_scratch_directory("\\FD\\IN\\DANGLING"), ScratchClaim::link_in_the_way);
  EXPECT_EQ(fs.claim_scratch_directory("\\FD\\IN\\SUBDIR"), ScratchClaim::directory_in_the_way);
  // A mark behind a link is no mark: the link is not the directory.
  tmp.write("c/fd/in/SUBDIR/" + std::string(kScratchMarkName), "");
  EXPECT_EQ(fs.claim_scratch_directory("\\FD\\IN\\DIRLINK"), ScratchClaim::link_in_the_way);
  EXPECT_FALSE(fs.is_scratch_directory("\\FD\\IN\\DIRLINK"));
  EXPECT_FALSE(fs.is_scratch_directory("\\FD\\IN\\FILE.ZIP"));
  EXPECT_FALSE(fs.is_scratch_directory("\\FD\\IN\\MISSING"));
  EXPECT_EQ(tmp.read("c/fd/in/SUBDIR/NOTES.TXT"), "the sysop's");
  EXPECT_EQ(tmp.read("outside.txt"), "secret");
  EXPECT_EQ(failure_of([&] { fs.claim_scratch_directory("\\NOWHERE\\WRK"); }), kPathNotFound);
}

TEST_F(DosFileSystemTest, FreeBytes) {
  EXPECT_GT(fs.free_bytes("C:\\FD"), 0u);
  // free_bytes needs an existing directory, even though the figure is that of the whole host file
  // system.
  EXPECT_EQ(failure_of([&] { fs.free_bytes("C:\\MISSING"); }), kPathNotFound);
}

}  // namespace
}  // namespace dromlex
