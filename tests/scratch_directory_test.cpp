// End-to-end runs of dromlex with something other than its own scratch
// directory named WRK in the inbound directory: a file, symbolic links out
// of the board, into a file area or to a file, a directory of the sysop's.
// Nothing is unpacked, emptied or followed; the archive and its TIC stay
// for a later run, which places it with its File_Id.Diz once the way is
// clear; the next TIC is processed meanwhile.

#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/kit/archive_board.h"

namespace dromlex::testing {
namespace {

namespace fs = std::filesystem;

struct Obstacle {
  const char* name;
  const char* scanner;
  const char* why;  // as the log names it
};

void PrintTo(const Obstacle& o, std::ostream* out) { *out << o.name << " " << o.scanner; }

class ScratchObstacleTest : public ::testing::TestWithParam<Obstacle> {
 protected:
  ScratchObstacleTest() {
    b.settings.virus_scanner = GetParam().scanner;
    write_test_signatures(b.board, "C:\\SCAN");
    outside.write("CANARY.TXT", "Still here");
    b.board.write_file("C:\\FILES\\GAMES\\OLDGAME.ZIP", "An older game");
    b.board.write_file("C:\\SECRET.TXT", "Secret words");
    make_archive(b.board, Archiver::zip, "C:\\IN\\A.ZIP", {{"README.TXT", "Read me", ""}, {"FILE_ID.DIZ", "From A", ""}});
    b.add_tic("B0000001.TIC", "A.ZIP", "Tic of A");
    b.board.write_file("C:\\IN\\PLAIN.TXT", "Plain");
    b.add_tic("B0000002.TIC", "PLAIN.TXT", "Plain");
    b.board.write_config("C:\\BBS", b.settings, b.areas);
  }

  // Puts the case's obstacle in place as C:\IN\WRK.
  void place_obstacle() const {
    const std::string wrk = b.board.host("C:\\IN\\WRK");
    const std::string name = GetParam().name;
    if (name == "file") {
      b.board.write_file("C:\\IN\\WRK", "in the way");
    } else if (name == "link out of the board") {
      fs::create_directory_symlink(outside.path(), wrk);
    } else if (name == "link into an area") {
      fs::create_directory_symlink("../FILES/GAMES", wrk);
    } else if (name == "link to a file") {
      fs::create_symlink("../SECRET.TXT", wrk);
    } else {
      b.board.write_file("C:\\IN\\WRK\\NOTES.TXT", "The sysop's notes");
    }
  }

  // Everything the obstacle could have reached is as it was.
  void expect_untouched() const {
    const std::string wrk = b.board.host("C:\\IN\\WRK");
    const std::string name = GetParam().name;
    EXPECT_EQ(outside.read("CANARY.TXT"), "Still here");
    EXPECT_EQ(std::distance(fs::directory_iterator(outside.path()), fs::directory_iterator()), 1);
    EXPECT_EQ(b.board.list("C:\\FILES\\GAMES"), (Lines{"OLDGAME.ZIP", "PLAIN.TXT"}));
    EXPECT_EQ(b.board.read_file("C:\\FILES\\GAMES\\OLDGAME.ZIP"), "An older game");
    EXPECT_EQ(b.board.read_file("C:\\SECRET.TXT"), "Secret words");
    if (name == "file") {
      EXPECT_EQ(b.board.read_file("C:\\IN\\WRK"), "in the way");
    }
    if (name.starts_with("link")) {
      EXPECT_TRUE(fs::is_symlink(wrk));
    }
    if (name == "sysop's directory") {
      EXPECT_EQ(b.board.list("C:\\IN\\WRK"), Lines{"NOTES.TXT"});
      EXPECT_EQ(b.board.read_file("C:\\IN\\WRK\\NOTES.TXT"), "The sysop's notes");
    }
  }

  TempDir outside;  // off the board's drives
  ArchiveBoard b;
};

TEST_P(ScratchObstacleTest, NothingIsFollowedOrEmptiedAndTheArchiveWaits) {
  const Obstacle& o = GetParam();
  const bool scanner = std::string(o.scanner) != "NONE";
  place_obstacle();
  const Lines a = b.opening("B0000001.TIC", "A.ZIP", "Tic of A");
  const Lines plain = b.opening("B0000002.TIC", "PLAIN.TXT", "Plain");
  const Lines kept = {"hh:mm:ss  ?? The scratch directory C:\\IN\\wrk could not be made or entered" + std::string(o.why) +
                          "; A.ZIP " + (scanner ? "was not scanned." : "was not searched for File_Id.Diz."),
                      "               A.ZIP and B0000001.TIC stay in the inbound directory."};

  const TestBoard::Result first = b.board.run("dromlex", {"C:\\BBS\\RUN.LOG"}, "C:\\BBS");
  EXPECT_EQ(first.exit_code, 0) << first.err;
  EXPECT_EQ(b.log(), b.whole_log(a + kept + plain + (scanner ? Lines{} : ArchiveBoard::not_scanned()) +
                                     b.placed("PLAIN.TXT"),
                                 {2, 0, 0, 0, 1, b.size_of("PLAIN.TXT")}));
  expect_untouched();
  EXPECT_EQ(b.board.list("C:\\IN"), (Lines{"A.ZIP", "B0000001.TIC", "B0000002.TIC", "PLAIN.TXT", "WRK"}));
  EXPECT_EQ(b.file_base(), "PLAIN.TXT    Plain\r\n");
  EXPECT_EQ(b.board.capture_files(), Lines{});

  // The way cleared, the next run places the archive with its description.
  std::error_code ec;
  fs::remove(b.board.host("C:\\IN\\WRK\\NOTES.TXT"), ec);
  fs::remove(b.board.host("C:\\IN\\WRK"), ec);
  fs::remove(b.board.host("C:\\BBS\\RUN.LOG"));
  EXPECT_EQ(b.run().exit_code, 0);
  EXPECT_EQ(b.file_base(), "A.ZIP        From A \r\nPLAIN.TXT    Plain\r\n");
  EXPECT_EQ(outside.read("CANARY.TXT"), "Still here");
}

constexpr const char* kFile = " (a file of that name is in the way)";
constexpr const char* kLink = " (a symbolic link of that name is in the way)";
constexpr const char* kDirectory = " (a directory of that name that dromlex did not make is in the way)";

INSTANTIATE_TEST_SUITE_P(
    EveryObstacleWithAndWithoutScanner, ScratchObstacleTest,
    ::testing::Values(Obstacle{"file", "TBAV", kFile}, Obstacle{"file", "NONE", kFile},
                      Obstacle{"link out of the board", "TBAV", kLink},
                      Obstacle{"link out of the board", "NONE", kLink},
                      Obstacle{"link into an area", "FPROT", kLink}, Obstacle{"link into an area", "NONE", kLink},
                      Obstacle{"link to a file", "TBAV", kLink}, Obstacle{"link to a file", "NONE", kLink},
                      Obstacle{"sysop's directory", "TBAV", kDirectory},
                      Obstacle{"sysop's directory", "NONE", kDirectory}),
    [](const ::testing::TestParamInfo<Obstacle>& param_info) {
      std::string name = std::string(param_info.param.name) + "_" + param_info.param.scanner;
      for (char& c : name) {
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
      }
      return name;
    });

// An empty WRK, as a run stopped between removing the mark and the
// directory leaves it, is taken and removed like the run's own.
TEST(ScratchDirectory, EmptyDirectoryIsTakenAndRemoved) {
  ArchiveBoard b;
  b.board.make_dirs("C:\\IN\\WRK");
  make_archive(b.board, Archiver::zip, "C:\\IN\\A.ZIP", {{"FILE_ID.DIZ", "From A", ""}});
  b.add_tic("B0000001.TIC", "A.ZIP", "Tic of A");
  EXPECT_EQ(b.run().exit_code, 0);
  EXPECT_EQ(b.file_base(), "A.ZIP        From A \r\n");
  EXPECT_FALSE(b.board.exists("C:\\IN\\WRK"));
}

}  // namespace
}  // namespace dromlex::testing
