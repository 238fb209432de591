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
  mkdir(tmp.file("target/README.TXT").c_str(), 0755);
  auto guard = open_guard();
  const std::string work = guard->work_dir();
  EXPECT_EQ(work.rfind(target() + "/.", 0), 0u) << "a hidden name, no valid DOS name";

  mkdir((work + "/sub").c_str(), 0755);
  mkdir((work + "/sub/deeper").c_str(), 0755);
  std::ofstream(work + "/File_Id.Diz") << "new description";
  std::ofstream(work + "/sub/deeper/NODELIST.123") << "nodes";
  std::ofstream(work + "/dos\\path\\BACK.TXT") << "back";
  std::ofstream(work + "/README.TXT") << "blocked by a directory";
  std::ofstream(work + "/ends\\") << "no name left";
  symlink(tmp.file("secret").c_str(), (work + "/LINK.TXT").c_str());
  symlink(tmp.path().c_str(), (work + "/sub/DIRLINK").c_str());
  mkfifo((work + "/FIFO").c_str(), 0644);
  mkdir((work + "/locked").c_str(), 0755);
  std::ofstream(work + "/locked/HIDDEN.TXT") << "hidden";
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
  std::ofstream(guard->work_dir() + "/b/A") << "second";
  guard->collect();
  EXPECT_EQ(entry_kinds(target()), (Kinds{{"A", "file"}}));
  EXPECT_EQ(tmp.read("target/A"), "second");
}

TEST_F(ExtractionGuardTest, AbandonedGuardLeavesNothingBehind) {
  {
    auto guard = open_guard();
    std::ofstream(guard->work_dir() + "/PARTIAL.TXT") << "half";
  }
  EXPECT_TRUE(entry_kinds(target()).empty());
  std::string error;
  EXPECT_FALSE(ExtractionGuard::create(tmp.file("missing"), error));
  EXPECT_NE(error.find("missing"), std::string::npos) << error;
}

}  // namespace
}  // namespace dromlex
