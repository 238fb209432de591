#include "dos/fs/directory_index.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "tests/kit/temp_dir.h"

namespace dromlex {
namespace {

namespace fs = std::filesystem;

class DirectoryIndexTest : public ::testing::Test {
 protected:
  DirectoryIndexTest() { fs::create_directory(dir_); }
  void touch(const std::string& name) const { std::ofstream(dir_ + "/" + name).put('x'); }
  // A lookup a moment after the test (another process, to the index)
  // changed the directory.
  std::vector<std::string> lookup(const std::string& upper) const {
    std::this_thread::sleep_for(
        std::chrono::nanoseconds(DirectoryIndex::kFreshnessNanoseconds + 100'000));
    std::vector<std::string> names = index_.folding_to(dir_, upper);
    std::sort(names.begin(), names.end());
    return names;
  }
  TempDir temp_;  // the directory and its replaced self, removed with the test
  std::string dir_ = temp_.file("dir");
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
}

// More changes than the kernel queues between two lookups: the events of
// the last ones are lost, so the index forgets all it knew and asks the
// host again.
TEST_F(DirectoryIndexTest, AnOverflowingEventQueueIsForgotten) {
  std::ifstream limit_file("/proc/sys/fs/inotify/max_queued_events");
  long limit = 0;
  if (!(limit_file >> limit) || limit > 200'000) GTEST_SKIP() << "the event queue is too long to fill here";
  touch("GONE.TIC");
  touch("KEPT.TIC");
  ASSERT_EQ(lookup("GONE.TIC"), std::vector<std::string>{"GONE.TIC"});
  for (long i = 0; i <= limit; ++i) std::ofstream(dir_ + "/f" + std::to_string(i));
  fs::remove(dir_ + "/GONE.TIC");  // its event no longer fits
  EXPECT_EQ(lookup("GONE.TIC"), std::vector<std::string>{});
  EXPECT_EQ(lookup("KEPT.TIC"), std::vector<std::string>{"KEPT.TIC"});
  touch("NEW.TIC");
  EXPECT_EQ(lookup("NEW.TIC"), std::vector<std::string>{"NEW.TIC"});
}

}  // namespace
}  // namespace dromlex
