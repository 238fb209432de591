/*
 * Plays the unpacking tool by writing members straight into work_dir(), then ends the guard in one
 * of three ways: collect(), discard() or plain destruction. What counts afterwards is the state of
 * the target directory, its names, kinds and contents, along with the list of dropped members.
 * Each test builds on a fresh temporary directory holding an empty target and a file beside it
 * that must stay as it is. The last test keeps two guards open at once to show that a lock
 * protects a running extraction.
 */
#include "dos/programs/extraction_guard.h"

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "dos/programs/adapter_testing.h"

namespace dromlex {
namespace {

using Kinds = std::map<std::string, std::string>;

class ExtractionGuardTest : public ::testing::Test {
 protected:
  ExtractionGuardTest() {
    mkdir(tmp.file("target").c_str(), 0755);
    tmp.write("secret", "SECRET");
  }
  std::string target() const { return tmp.file("target"); }
  std::unique_ptr<ExtractionGuard> open_guard() {
    std::string error;
    auto guard = ExtractionGuard::create(target(), error);
    EXPECT_TRUE(guard) << error;
    return guard;
  }
  TempDir tmp;
};

TEST_F(ExtractionGuardTest, RegularFilesLandFlatAndEverythingElseGoes) {
  tmp.write("target/FILE_ID.DIZ", "old description");
  tmp.write("target/KEEP.TXT", "kept");
  // A directory already holds this name, and only regular files are replaced, so the member
  // README.TXT ends up among the dropped.
  mkdir(tmp.file("target/README.TXT").c_str(), 0755);
  auto guard = open_guard();
  const std::string work = guard->work_dir();
  // rfind with start 0 can match only at the beginning, so this checks the prefix.
  EXPECT_EQ(work.rfind(target() + "/.", 0), 0u) << "a hidden name, no valid DOS name";

  mkdir((work + "/sub").c_str(), 0755);
  mkdir((work + "/sub/deeper").c_str(), 0755);
  std::ofstream(work + "/File_Id.Diz") << "new description";
  std::ofstream(work + "/sub/deeper/NODELIST.123") << "nodes";
  // A backslash is an ordinary character to the host, so this is a single file in the work
  // directory; its flat name is BACK.TXT.
  std::ofstream(work + "/dos\\path\\BACK.TXT") << "back";
  std::ofstream(work + "/README.TXT") << "blocked by a directory";
  std::ofstream(work + "/ends\\") << "no name left";
  // Both links lead out of the target: following them would move the secret or walk through the
  // whole temporary directory.
  symlink(tmp.file("secret").c_str(), (work + "/LINK.TXT").c_str());
  symlink(tmp.path().c_str(), (work + "/sub/DIRLINK").c_str());
  mkfifo((work + "/FIFO").c_str(), 0644);
  mkdir((work + "/locked").c_str(), 0755);
  std::ofstream(work + "/locked/HIDDEN.TXT") << "hidden";
  // Mode 0 comes last because the member has to be written first; collect() must still bring
  // HIDDEN.TXT out.
  chmod((work + "/locked").c_str(), 0);

  ExtractionGuard::Outcome outcome = guard->collect();

  EXPECT_EQ(entry_kinds(target()), (Kinds{{"BACK.TXT", "file"},
                                         {"File_Id.Diz", "file"},
                                         {"HIDDEN.TXT", "file"},
                                         {"KEEP.TXT", "file"},
                                         {"NODELIST.123", "file"},
                                         {"README.TXT", "dir"}}));
  EXPECT_EQ(tmp.read("target/File_Id.Diz"), "new description");
  EXPECT_EQ(tmp.read("target/NODELIST.123"), "nodes");
  EXPECT_EQ(tmp.read("target/KEEP.TXT"), "kept");
  EXPECT_EQ(tmp.read("secret"), "SECRET");
  std::vector<std::string> dropped_names;
  for (const auto& line : outcome.dropped) dropped_names.push_back(line.substr(0, line.find(':')));
  // Entries that are no regular files come first, then the regular files that could not be placed,
  // each group in byte order.
  EXPECT_EQ(dropped_names,
            (std::vector<std::string>{"FIFO", "LINK.TXT", "sub/DIRLINK", "README.TXT", "ends\\"}));
  struct stat st;
  ASSERT_EQ(lstat(tmp.file("target/File_Id.Diz").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0644u);
}

TEST_F(ExtractionGuardTest, LaterMemberOfTheSameFlatNameWins) {
  auto guard = open_guard();
  mkdir((guard->work_dir() + "/b").c_str(), 0755);
  std::ofstream(guard->work_dir() + "/a") << "first";
  // Flattened, "a" and "b/A" are the same name without case, so the second replaces the first and
  // its capital A stays.
  std::ofstream(guard->work_dir() + "/b/A") << "second";
  guard->collect();
  EXPECT_EQ(entry_kinds(target()), (Kinds{{"A", "file"}}));
  EXPECT_EQ(tmp.read("target/A"), "second");
}

TEST_F(ExtractionGuardTest, AbandonedOrDiscardedGuardLeavesNothingBehind) {
  tmp.write("target/NODEDIFF.011", "last week");
  {
    // Leaving this block runs the destructor with neither collect() nor discard() called.
    auto guard = open_guard();
    std::ofstream(guard->work_dir() + "/PARTIAL.TXT") << "half";
  }
  auto guard = open_guard();
  std::ofstream(guard->work_dir() + "/NODEDIFF.011") << "cut sh";
  mkdir((guard->work_dir() + "/locked").c_str(), 0755);
  chmod((guard->work_dir() + "/locked").c_str(), 0);
  guard->discard();
  EXPECT_EQ(entry_kinds(target()), (Kinds{{"NODEDIFF.011", "file"}}));
  EXPECT_EQ(tmp.read("target/NODEDIFF.011"), "last week");
  std::string error;
  // create() does not make a missing target, and its error names the path.
  EXPECT_FALSE(ExtractionGuard::create(tmp.file("missing"), error));
  EXPECT_NE(error.find("missing"), std::string::npos) << error;
}

// A killed run's work directory, unlocked, goes with what it holds when the
// next guard is made in its target; the work directory of a guard still
// alive (another run's) stays, and so does whatever merely looks alike.
TEST_F(ExtractionGuardTest, LeftoversOfKilledRunsGoAndLiveOnesStay) {
  // Nobody holds a lock on this directory, which is what marks it as a leftover.
  tmp.write("target/.unpack-Ab12Cd/NODEDIFF.012", "cut sh");
  mkdir(tmp.file("target/.unpack-Ab12Cd/locked").c_str(), 0755);
  chmod(tmp.file("target/.unpack-Ab12Cd/locked").c_str(), 0);
  tmp.write("target/.unpack-Zz9Yy8", "a file, not ours");
  tmp.write("target/.unpack-notes/KEEP.TXT", "another name");
  mkdir(tmp.file("elsewhere").c_str(), 0755);
  tmp.write("elsewhere/KEEP.TXT", "outside");
  // The name fits the pattern, but removing through the link would empty a directory outside the
  // target.
  symlink(tmp.file("elsewhere").c_str(), tmp.file("target/.unpack-Li9Nk0").c_str());
  // Creating this guard already clears the leftover; it stays in scope so that its lock is held
  // while the next one is created.
  auto live = open_guard();
  std::ofstream(live->work_dir() + "/MEMBER.TXT") << "being unpacked";

  auto next = open_guard();

  std::error_code ec;
  EXPECT_FALSE(std::filesystem::exists(tmp.file("target/.unpack-Ab12Cd"), ec));
  // read() takes a path relative to the temporary directory, so that prefix and its slash are cut
  // off.
  EXPECT_EQ(tmp.read(live->work_dir().substr(tmp.path().size() + 1) + "/MEMBER.TXT"), "being unpacked");
  EXPECT_EQ(tmp.read("target/.unpack-Zz9Yy8"), "a file, not ours");
  EXPECT_EQ(tmp.read("target/.unpack-notes/KEEP.TXT"), "another name");
  EXPECT_TRUE(std::filesystem::is_symlink(tmp.file("target/.unpack-Li9Nk0")));
  EXPECT_EQ(tmp.read("elsewhere/KEEP.TXT"), "outside");
}

}  // namespace
}  // namespace dromlex
