// End-to-end runs of dromlex over archives that unpack to more than a
// board can take: a ZIP of 1.3 GiB of zeros (1.3 MB itself) passes the
// unpacked-size bound, and one unpacked on a small inbound disk fills it.
// With a scanner, such an archive is set aside as one that cannot be
// scanned; without one it is placed with its TIC's description. Either way
// the run goes on, nothing of the unpacking stays, and a full disk that
// was full before the unpacking makes the archive wait instead.

#include <sys/mount.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/kit/archive_board.h"

namespace dromlex::testing {
namespace {

namespace fs = std::filesystem;

// 1.3 GiB of zeros after a File_Id.Diz: past the bound of 1 GiB.
std::string bomb() { return zip_of_zeros({{"FILE_ID.DIZ", "Bomb words\r\n", ""}}, "ZEROS.BIN", 1300); }

// A tmpfs of `size` on the board's inbound directory while it lives; the
// test is skipped where none can be mounted (mounting needs root).
class SmallInbound {
 public:
  SmallInbound(const ArchiveBoard& b, const char* size) : dir_(b.board.host("C:\\IN")) {
    mounted_ = geteuid() == 0 && mount("tmpfs", dir_.c_str(), "tmpfs", 0, (std::string("size=") + size).c_str()) == 0;
  }
  ~SmallInbound() {
    if (mounted_) umount2(dir_.c_str(), MNT_DETACH);
  }
  SmallInbound(const SmallInbound&) = delete;
  SmallInbound& operator=(const SmallInbound&) = delete;
  bool mounted() const { return mounted_; }

 private:
  std::string dir_;
  bool mounted_ = false;
};

// Scans with TBSCAN's stand-in and the test signatures.
void scan_with_tbscan(ArchiveBoard& b) {
  b.settings.virus_scanner = "TBAV";
  write_test_signatures(b.board, "C:\\SCAN");
}

// BOMB.ZIP, then GOOD.ZIP, announced by B0000001.TIC and B0000002.TIC.
void add_bomb_and_good(const ArchiveBoard& b, const std::string& bomb_bytes) {
  b.board.write_file("C:\\IN\\BOMB.ZIP", bomb_bytes);
  make_archive(b.board, Archiver::zip, "C:\\IN\\GOOD.ZIP", {{"README.TXT", "Read me\r\n", ""}, {"FILE_ID.DIZ", "Good words\r\n", ""}});
  b.add_tic("B0000001.TIC", "BOMB.ZIP", "Tic of BOMB.ZIP");
  b.add_tic("B0000002.TIC", "GOOD.ZIP", "Tic of GOOD.ZIP");
}

// The bomb's log lines with the scanner of `b`: set aside, not scanned.
Lines set_aside(const ArchiveBoard& b) {
  return b.opening("B0000001.TIC", "BOMB.ZIP", "Tic of BOMB.ZIP") + ArchiveBoard::unpacked("BOMB.ZIP", "Pkunzip.Exe.") +
         Lines{b.scanned_clean("BOMB.ZIP")[0],
               "hh:mm:ss  ?? BOMB.ZIP could not be decompressed for the virus scan; it is kept out of your file areas.",
               "                     RENAMED B0000001.TIC TO B0000001.VIC.",
               "                     RENAMED BOMB.ZIP TO BOMB.VIP."};
}

Lines good_placed(const ArchiveBoard& b) {
  return b.opening("B0000002.TIC", "GOOD.ZIP", "Tic of GOOD.ZIP") + ArchiveBoard::unpacked("GOOD.ZIP", "Pkunzip.Exe.") +
         (b.settings.virus_scanner == "NONE" ? ArchiveBoard::not_scanned() : b.scanned_clean("GOOD.ZIP")) +
         b.placed("GOOD.ZIP");
}

TEST(ArchiveBomb, PastTheBoundSetAsideWithAScannerAndTheRunGoesOn) {
  ArchiveBoard b;
  scan_with_tbscan(b);
  add_bomb_and_good(b, bomb());
  const Lines body = set_aside(b) + good_placed(b);
  EXPECT_EQ(b.run().exit_code, 0);
  EXPECT_EQ(b.log(), b.whole_log(body, {2, 0, 0, 1, 1, b.size_of("GOOD.ZIP")}));
  EXPECT_EQ(b.board.list("C:\\IN"), (Lines{"B0000001.VIC", "B0000002.TIC", "BOMB.VIP", "GOOD.ZIP"}));
  EXPECT_EQ(b.file_base(), "GOOD.ZIP     Good words \r\n");
}

// Without a scanner the archive was unpacked for its description alone:
// none is taken from what was cut short, and the file is placed.
TEST(ArchiveBomb, PastTheBoundWithoutAScannerPlacedWithTheTicsDescription) {
  ArchiveBoard b;
  add_bomb_and_good(b, bomb());
  const Lines body = b.opening("B0000001.TIC", "BOMB.ZIP", "Tic of BOMB.ZIP") +
                     ArchiveBoard::unpacked("BOMB.ZIP", "Pkunzip.Exe.") + ArchiveBoard::not_scanned() +
                     b.placed("BOMB.ZIP") + good_placed(b);
  EXPECT_EQ(b.run().exit_code, 0);
  EXPECT_EQ(b.log(), b.whole_log(body, {2, 0, 0, 0, 2, b.size_of("BOMB.ZIP") + b.size_of("GOOD.ZIP")}));
  EXPECT_EQ(b.file_base(), "BOMB.ZIP     Tic of BOMB.ZIP\r\nGOOD.ZIP     Good words \r\n");
}

// 200 MiB of zeros on an inbound disk of 48 MiB: the unpacking fills it,
// is stopped, and what it wrote is gone, so the next archive has room.
TEST(ArchiveBomb, OneThatFillsTheDiskSetAsideAndTheDiskFreedAgain) {
  ArchiveBoard b;
  SmallInbound small(b, "48m");
  if (!small.mounted()) GTEST_SKIP() << "mounting a small tmpfs needs root";
  scan_with_tbscan(b);
  add_bomb_and_good(b, zip_of_zeros({}, "ZEROS.BIN", 200));
  const Lines body = set_aside(b) + good_placed(b);
  EXPECT_EQ(b.run().exit_code, 0);
  EXPECT_EQ(b.log(), b.whole_log(body, {2, 0, 0, 1, 1, b.size_of("GOOD.ZIP")}));
  EXPECT_EQ(b.file_base(), "GOOD.ZIP     Good words \r\n");
  EXPECT_GT(fs::space(b.board.host("C:\\IN")).available, std::uintmax_t{40} << 20);
}

// An inbound disk that is full before anything is unpacked: no archive is
// judged by what cannot be unpacked there; it waits with its TIC, and the
// next run, with room again, places it.
TEST(ArchiveBomb, DiskFullBeforeTheUnpackingTheArchiveWaits) {
  ArchiveBoard b;
  SmallInbound small(b, "8m");
  if (!small.mounted()) GTEST_SKIP() << "mounting a small tmpfs needs root";
  scan_with_tbscan(b);
  make_archive(b.board, Archiver::zip, "C:\\IN\\GOOD.ZIP", {{"FILE_ID.DIZ", "Good words\r\n", ""}});
  b.add_tic("B0000001.TIC", "GOOD.ZIP", "Tic of GOOD.ZIP");
  const std::uintmax_t free_bytes = fs::space(b.board.host("C:\\IN")).available;
  b.board.write_file("C:\\IN\\FILLER", std::string(free_bytes - (512 << 10), 'f'));
  const Lines body = b.opening("B0000001.TIC", "GOOD.ZIP", "Tic of GOOD.ZIP") +
                     Lines{"hh:mm:ss  -- Decompressing GOOD.ZIP with Pkunzip.Exe.",
                           "hh:mm:ss  ?? GOOD.ZIP could not be decompressed: the disk of C:\\IN\\wrk is full.",
                           "               GOOD.ZIP and B0000001.TIC stay in the inbound directory."};
  EXPECT_EQ(b.run().exit_code, 0);
  EXPECT_EQ(b.log(), b.whole_log(body, {1, 0, 0, 0, 0, 0}));
  EXPECT_EQ(b.board.list("C:\\IN"), (Lines{"B0000001.TIC", "FILLER", "GOOD.ZIP"}));
  fs::remove(b.board.host("C:\\IN\\FILLER"));
  fs::remove(b.board.host("C:\\BBS\\RUN.LOG"));
  EXPECT_EQ(b.run().exit_code, 0);
  EXPECT_EQ(b.file_base(), "GOOD.ZIP     Good words \r\n");
}

}  // namespace
}  // namespace dromlex::testing
