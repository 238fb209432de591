#include "dos/programs/unpack_watch.h"

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "common/unpack_limits.h"
#include "tests/kit/temp_dir.h"

namespace dromlex {
namespace {

constexpr std::uint64_t kGiB = 1024 * kMiB;

static_assert(unpacked_bound(4 * kMiB) == kGiB, "a small archive may unpack to 1 GiB");
static_assert(unpacked_bound(kGiB) == 16 * kGiB, "a large one to 16 times its size");
static_assert(free_bytes_to_keep(100 * kGiB) == 16 * kMiB && free_bytes_to_keep(10 * kMiB) == 5 * kMiB);
static_assert(!ended_by_signal(0) && !ended_by_signal(2) && !ended_by_signal(128) && ended_by_signal(137) &&
              !ended_by_signal(kUnpackerNoRoom) && !ended_by_signal(kUnpackerStopped));

// A disk whose free room the test sets as the unpacking goes.
class WatchTest : public ::testing::Test {
 protected:
  UnpackWatch watch(std::uint64_t archive_bytes) {
    return UnpackWatch(tmp.path(), archive_bytes, [this](const std::string&) { return room; });
  }
  // A member of `bytes` in the work directory (sparse: no disk is used).
  void member(const std::string& name, std::uint64_t bytes) {
    int fd = open(tmp.file(name).c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(ftruncate(fd, static_cast<off_t>(bytes)), 0);
    close(fd);
  }

  TempDir tmp;
  std::optional<DiskRoom> room = DiskRoom{100 * kGiB, 1000000, true};
};

TEST_F(WatchTest, ContentsPastTheirBoundCountOnlyWhatThisUnpackingWrote) {
  UnpackWatch w = watch(4 * kMiB);
  EXPECT_EQ(w.bound(), kGiB);
  EXPECT_EQ(w.before(), UnpackVerdict::within);
  // Another writer on the disk used more than the bound: not this one.
  room->free_bytes -= 2 * kGiB;
  member("SMALL.TXT", kMiB);
  EXPECT_EQ(w.during(), UnpackVerdict::within);
  member("ZEROS.BIN", kGiB);
  EXPECT_EQ(w.during(), UnpackVerdict::too_large);
  EXPECT_EQ(w.verdict(), UnpackVerdict::too_large);
  EXPECT_NE(w.reason().find("passed 1024 MiB"), std::string::npos) << w.reason();
}

TEST_F(WatchTest, AfterTheToolTheContentsAreMeasuredWhateverTheDiskShows) {
  UnpackWatch w = watch(4 * kMiB);
  member("A.BIN", kGiB / 2);
  member("B.BIN", kGiB / 2);
  EXPECT_EQ(w.after(), UnpackVerdict::within);
  member("C.BIN", 1);
  EXPECT_EQ(w.after(), UnpackVerdict::too_large);
}

TEST_F(WatchTest, TheDiskMustKeepItsRoom) {
  room = DiskRoom{10 * kMiB, 1000000, true};
  UnpackWatch w = watch(kMiB);
  room->free_bytes = 6 * kMiB;
  EXPECT_EQ(w.during(), UnpackVerdict::within);
  room->free_bytes = 5 * kMiB - 1;  // below half of what was free
  EXPECT_EQ(w.during(), UnpackVerdict::no_room);
  EXPECT_NE(w.reason().find("the disk is full"), std::string::npos) << w.reason();
  room->free_bytes = 10 * kMiB;
  EXPECT_EQ(w.after(), UnpackVerdict::within);
  room->free_inodes = 10;  // a bomb of empty members
  EXPECT_EQ(w.after(), UnpackVerdict::no_room);
  room->counts_inodes = false;
  EXPECT_EQ(w.after(), UnpackVerdict::within);
}

TEST_F(WatchTest, AFullDiskBeforeAnythingIsUnpacked) {
  room = DiskRoom{kLeastRoomToUnpack - 1, 1000000, true};
  EXPECT_EQ(watch(kMiB).before(), UnpackVerdict::no_room);
  room = std::nullopt;  // where the disk cannot be asked, only the contents count
  UnpackWatch blind = watch(kMiB);
  EXPECT_EQ(blind.before(), UnpackVerdict::within);
  EXPECT_EQ(blind.during(), UnpackVerdict::within);
  member("ZEROS.BIN", kGiB + 1);
  EXPECT_EQ(blind.after(), UnpackVerdict::too_large);
}

}  // namespace
}  // namespace dromlex
