// Lookups of the DOS file system answered by the directory index: whatever
// happens on the way from a drive root, the answer is the host's.

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "common/dos_error.h"
#include "tests/kit/temp_dir_file_system.h"
#include "dos/fs/directory_index.h"
#include "dos/fs/dos_file_system.h"

namespace dromlex {
namespace {

namespace stdfs = std::filesystem;

class IndexedLookupTest : public testing::Test {
 protected:
  IndexedLookupTest() {
    for (const char* dir : {"c", "c/FD", "c/FD/IN", "c/FILES", "c/FILES/GAMES"}) {
      mkdir(tmp.file(dir).c_str(), 0755);
    }
    tmp.write("c/FD/IN/FILE.ZIP", "zip");
  }
  // Another program changes the board; the lookups after it come a moment
  // later.
  void outside(const std::function<void()>& change) {
    change();
    std::this_thread::sleep_for(
        std::chrono::nanoseconds(DirectoryIndex::kFreshnessNanoseconds + 100'000));
  }
  std::string c(std::string_view rest = "") const { return tmp.file("c") + std::string(rest); }
  EntryKind kind_of(std::string_view name) { return fs.status(name).kind; }
  // Which host entry `name` reaches through `file_system` (0: none).
  static std::uint64_t reached(FileSystem& file_system, std::string_view name) {
    EntryStatus status = file_system.status(name);
    return status.kind == EntryKind::missing ? 0 : status.identity.inode;
  }
  // The inode of the host entry `path` (0: none).
  static std::uint64_t inode(const std::string& path) {
    struct stat st{};
    return !path.empty() && stat(path.c_str(), &st) == 0 ? st.st_ino : 0;
  }

  TempDir tmp;
  DirectoryIndex index;
  DosFileSystem fs{"C=" + tmp.file("c"), &index};
};

TEST_F(IndexedLookupTest, DirectoriesMovedOrReplacedOnTheWayAreSeen) {
  ASSERT_EQ(kind_of("C:\\FD\\IN\\FILE.ZIP"), EntryKind::file);
  fs.change_directory("C:\\FD\\IN");
  // A directory above the inbound renamed, and another made in its place.
  outside([&] {
    stdfs::rename(c("/FD"), c("/OLD"));
    stdfs::create_directories(c("/FD/IN"));
  });
  EXPECT_EQ(kind_of("C:\\FD\\IN\\FILE.ZIP"), EntryKind::missing);
  EXPECT_EQ(kind_of("C:\\OLD\\IN\\FILE.ZIP"), EntryKind::file);
  // The name changes its kind and its spelling.
  outside([&] {
    stdfs::remove_all(c("/FILES/GAMES"));
    tmp.write("c/FILES/games", "now a file");
  });
  EXPECT_EQ(kind_of("C:\\FILES\\GAMES"), EntryKind::file);
  EXPECT_EQ(reached(fs, "C:\\FILES\\GAMES"), inode(c("/FILES/games")));
  // A drive root that goes leaves nothing found.
  outside([&] { stdfs::rename(c(), c() + ".gone"); });
  EXPECT_EQ(kind_of("C:\\OLD\\IN\\FILE.ZIP"), EntryKind::missing);
  EXPECT_EQ(kind_of("C:\\"), EntryKind::missing);
  outside([&] { stdfs::rename(c() + ".gone", c()); });
  EXPECT_EQ(kind_of("C:\\OLD\\IN\\FILE.ZIP"), EntryKind::file);
}

// What the file system itself does, and what code does with a host path it
// handed out, is seen by the very next lookup.
TEST_F(IndexedLookupTest, OwnChangesAreSeenAtOnce) {
  ASSERT_EQ(kind_of("C:\\FD\\IN\\NEW.CAP"), EntryKind::missing);
  fs.open_for_writing("C:\\FD\\IN\\NEW.CAP")->close();
  EXPECT_EQ(kind_of("C:\\FD\\IN\\NEW.CAP"), EntryKind::file);
  fs.rename("C:\\FD\\IN\\NEW.CAP", "C:\\FD\\IN\\OLD.CAP");
  EXPECT_EQ(kind_of("C:\\FD\\IN\\NEW.CAP"), EntryKind::missing);
  fs.delete_file("C:\\FD\\IN\\OLD.CAP");
  EXPECT_EQ(kind_of("C:\\FD\\IN\\OLD.CAP"), EntryKind::missing);
  fs.copy_file("C:\\FD\\IN\\FILE.ZIP", "C:\\FILES\\COPY.ZIP");
  EXPECT_EQ(kind_of("C:\\FILES\\COPY.ZIP"), EntryKind::file);
  ASSERT_TRUE(fs.link_file("C:\\FD\\IN\\FILE.ZIP", "C:\\FILES\\LINK.ZIP"));
  EXPECT_EQ(kind_of("C:\\FILES\\LINK.ZIP"), EntryKind::file);
  std::string dir = fs.host_directory_path("C:\\FILES\\GAMES");
  mkdir((dir + "/SUB").c_str(), 0755);
  EXPECT_EQ(kind_of("C:\\FILES\\GAMES\\SUB"), EntryKind::directory);
  std::string path = fs.path_to_write("C:\\FILES\\GAMES\\SUB\\X.TXT");
  tmp.write("c/FILES/GAMES/SUB/X.TXT", "x");
  EXPECT_EQ(path, c("/FILES/GAMES/SUB/X.TXT"));
  EXPECT_EQ(kind_of("C:\\FILES\\GAMES\\SUB\\X.TXT"), EntryKind::file);
}

// The directories a lookup walked are walked again only when the index
// saw something that may change the walk: after each change another
// program makes, every spelling of the way answers as it does without an
// index, new spellings and files that take a directory's name included.
TEST_F(IndexedLookupTest, RepeatedLookupsFollowChangesOfTheWay) {
  stdfs::rename(c("/FILES/GAMES"), c("/FILES/Games"));
  tmp.write("c/FILES/Games/X.ZIP", "x");
  DosFileSystem plain{"C=" + tmp.file("c")};
  const std::vector<std::string> typed = {"C:\\FILES\\GAMES", "C:\\FILES\\games",
                                          "C:\\files\\Games", "C:\\FILES\\gAmEs",
                                          "C:\\FILES\\GAMES\\"};
  // The host directory CD from the root to `dir` enters; empty when it fails.
  auto entered = [&](DosFileSystem& file_system, const std::string& dir) {
    file_system.set_current_from_host(c());
    try {
      file_system.change_directory(dir);
      return file_system.host_current_directory();
    } catch (const DosError&) {
      return std::string();
    }
  };
  auto answers_as_without_index = [&](const std::string& after) {
    for (const std::string& dir : typed) {
      SCOPED_TRACE(after + ": " + dir);
      EXPECT_EQ(kind_of(dir), plain.status(dir).kind);
      EXPECT_EQ(reached(fs, dir), reached(plain, dir));
      EXPECT_EQ(reached(fs, dir + "\\X.ZIP"), reached(plain, dir + "\\X.ZIP"));
      EXPECT_EQ(entered(fs, dir), entered(plain, dir));
      EXPECT_EQ(reached(fs, "X.ZIP"), reached(plain, "X.ZIP"));
    }
  };
  const std::vector<std::pair<std::string, std::function<void()>>> changes = {
      {"nothing", [] {}},
      // Files that take the directory's name: the same spelling as typed,
      // and a lower-case one, which a lookup prefers to a mixed-case one.
      {"file games", [&] { tmp.write("c/FILES/games", "f"); }},
      {"file GAMES", [&] { tmp.write("c/FILES/GAMES", "f"); }},
      {"files gone", [&] {
         stdfs::remove(c("/FILES/games"));
         stdfs::remove(c("/FILES/GAMES"));
       }},
      {"renamed GAMES", [&] { stdfs::rename(c("/FILES/Games"), c("/FILES/GAMES")); }},
      {"directory games", [&] { tmp.write("c/FILES/games/X.ZIP", "other"); }},
      {"GAMES removed", [&] { stdfs::remove_all(c("/FILES/GAMES")); }},
      {"parent renamed Files", [&] { stdfs::rename(c("/FILES"), c("/Files")); }},
      {"X.ZIP renamed x.zip", [&] { stdfs::rename(c("/Files/games/X.ZIP"), c("/Files/games/x.zip")); }},
      {"parent replaced", [&] {
         stdfs::rename(c("/Files"), c("/OLD"));
         tmp.write("c/FILES/GAMES/X.ZIP", "new");
       }},
      {"everything gone", [&] { stdfs::remove_all(c("/FILES")); }},
  };
  for (const auto& [after, change] : changes) {
    outside(change);
    answers_as_without_index(after);
    answers_as_without_index(after + ", asked again");
  }
}

// A symbolic link on the way is followed by the host each time: pointed
// elsewhere or nowhere, it leads there at once, though no directory
// changed.
TEST_F(IndexedLookupTest, LinksOnTheWayAreFollowedAfresh) {
  tmp.write("c/FILES/GAMES/FILE.ZIP", "games");
  auto point_link_to = [&](const std::string& target) {
    std::error_code ignored;
    stdfs::remove(c("/FILES/LINK"), ignored);
    stdfs::create_directory_symlink(target, c("/FILES/LINK"));
  };
  auto file_reached = [&](const std::string& through) {
    return fs.status(through + "\\FILE.ZIP").identity.inode;
  };
  point_link_to(c("/FD/IN"));
  for (int ask = 0; ask < 2; ++ask) {
    EXPECT_EQ(reached(fs, "C:\\FILES\\LINK"), inode(c("/FD/IN")));
    EXPECT_EQ(file_reached("C:\\FILES\\LINK"), file_reached("C:\\FD\\IN"));
  }
  outside([&] { point_link_to(c("/NOWHERE")); });
  for (int ask = 0; ask < 2; ++ask) {
    EXPECT_EQ(kind_of("C:\\FILES\\LINK"), EntryKind::missing);
    EXPECT_EQ(fs.status("C:\\FILES\\LINK\\FILE.ZIP").kind, EntryKind::missing);
  }
  outside([&] { point_link_to(c("/FILES/GAMES")); });
  for (int ask = 0; ask < 2; ++ask) {
    EXPECT_EQ(file_reached("C:\\FILES\\LINK"), file_reached("C:\\FILES\\GAMES"));
  }
}

// A path typed again is read against the current drive and directories
// of the moment, whichever of them it depends on.
TEST_F(IndexedLookupTest, PathsTypedAgainFollowTheCurrentDirectories) {
  for (const char* file : {"c/FILES/GAMES/FILE.ZIP", "d/FILE.ZIP", "d/IN/FILE.ZIP"}) {
    tmp.write(file, "zip");
  }
  DosFileSystem two{"C=" + c() + ";D=" + tmp.file("d"), &index};
  const std::string in = c("/FD/IN/FILE.ZIP"), games = c("/FILES/GAMES/FILE.ZIP");
  const std::string d_root = tmp.file("d/FILE.ZIP"), d_in = tmp.file("d/IN/FILE.ZIP");
  struct Step {
    std::function<void()> move;
    std::vector<std::pair<std::string, std::string>> found;  // typed, host path
  };
  const std::vector<Step> steps = {
      {[&] { two.change_directory("C:\\FD\\IN"); },
       {{"FILE.ZIP", in}, {"\\FD\\IN\\FILE.ZIP", in}, {"..\\IN\\FILE.ZIP", in}}},
      {[&] { two.change_directory("\\FILES\\GAMES"); },
       {{"FILE.ZIP", games}, {"..\\IN\\FILE.ZIP", ""}, {"C:FILE.ZIP", games}}},
      {[&] { two.set_current_drive('d'); },
       {{"FILE.ZIP", d_root}, {"\\FILE.ZIP", d_root}, {"C:FILE.ZIP", games}, {"IN\\FILE.ZIP", d_in}}},
      {[&] { two.change_directory("IN"); },
       {{"FILE.ZIP", d_in}, {"\\FILE.ZIP", d_root}, {"C:FILE.ZIP", games}, {"IN\\FILE.ZIP", ""}}},
      {[&] { two.change_directory("C:\\FD\\IN"); },
       {{"FILE.ZIP", d_in}, {"C:FILE.ZIP", in}, {"C:\\FD\\IN\\FILE.ZIP", in}}},
      {[&] { ASSERT_TRUE(two.set_current_from_host(c("/FILES/GAMES"))); },
       {{"FILE.ZIP", games}, {"\\FILE.ZIP", ""}, {"D:FILE.ZIP", d_in}, {"C:FILE.ZIP", games}}},
      // The same relative CD from other directories, on other drives.
      {[&] {
         two.set_current_drive('D');
         two.change_directory("\\");
         two.change_directory("IN");
       },
       {{"FILE.ZIP", d_in}, {"C:FILE.ZIP", games}}},
      {[&] {
         two.set_current_drive('C');
         two.change_directory("\\FD");
         two.change_directory("IN");
       },
       {{"FILE.ZIP", in}, {"D:FILE.ZIP", d_in}}},
      {[&] {
         two.change_directory("..");
         two.change_directory("..");
       },
       {{"FILE.ZIP", ""}, {"FD\\IN\\FILE.ZIP", in}}},
  };
  for (std::size_t i = 0; i < steps.size(); ++i) {
    steps[i].move();
    for (int ask = 0; ask < 2; ++ask) {
      for (const auto& [typed, host] : steps[i].found) {
        EXPECT_EQ(reached(two, typed), inode(host)) << "step " << i << ": " << typed;
      }
    }
  }
}

}  // namespace
}  // namespace dromlex
