#include "dos/fs/directory_index.h"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

namespace dromlex {
namespace {

namespace fs = std::filesystem;

class DirectoryIndexTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/dirindexXXXXXX";
    dir_ = mkdtemp(pattern);
  }
  void TearDown() override { fs::remove_all(dir_); }
  void touch(const std::string& name) const { std::ofstream(dir_ + "/" + name).put('x'); }
  std::vector<std::string> lookup(const std::string& upper) const {
    std::vector<std::string> names = index_.folding_to(dir_, upper);
    std::sort(names.begin(), names.end());
    return names;
  }
  std::string dir_;
  mutable DirectoryIndex index_;
};

// Whatever happens to the directory between lookups, the answer is what a
// fresh read of it gives.
TEST_F(DirectoryIndexTest, FollowsCreationsDeletionsRenamesAndReplacement) {
  touch("File.Zip");
  EXPECT_EQ(lookup("FILE.ZIP"), std::vector<std::string>{"File.Zip"});
  EXPECT_EQ(lookup("QUIET.CAP"), std::vector<std::string>{});
  touch("qUiet.cap");
  touch("QUIET.CAP");
  EXPECT_EQ(lookup("QUIET.CAP"), (std::vector<std::string>{"QUIET.CAP", "qUiet.cap"}));
  fs::rename(dir_ + "/qUiet.cap", dir_ + "/Other.Cap");
  fs::remove(dir_ + "/QUIET.CAP");
  EXPECT_EQ(lookup("QUIET.CAP"), std::vector<std::string>{});
  EXPECT_EQ(lookup("OTHER.CAP"), std::vector<std::string>{"Other.Cap"});
  // The directory itself replaced by another of the same path.
  fs::rename(dir_, dir_ + ".old");
  fs::create_directory(dir_);
  touch("oTher.cap");
  EXPECT_EQ(lookup("OTHER.CAP"), std::vector<std::string>{"oTher.cap"});
  fs::remove_all(dir_ + ".old");
}

}  // namespace
}  // namespace dromlex
