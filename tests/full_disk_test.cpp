// Full disks: a run in which nothing more can be written into one of the
// directories it writes to (the area directory, the inbound directory, the
// NodeDiff directory, the log's directory, the start directory that holds
// the file base, or the file base alone), in either mode. Whatever
// fails, nothing announced is lost: each file is in the inbound directory
// with its TIC, or in its area and in the file base once; the run tells
// what went wrong in its log or on its screen; and the next run, with room
// again, completes the work.

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/in_process_dromlex.h"
#include "tests/kit/archive_writer.h"
#include "tests/kit/expected_log.h"
#include "tests/kit/test_board.h"

namespace dromlex::testing {
namespace {

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;

// What needs room on a disk: creating, writing and closing files, copies,
// second names, directories and the file base; and the free space that
// the disk shows.
constexpr FileOperation kNeedRoom[] = {
    FileOperation::open_for_writing, FileOperation::open_for_appending,
    FileOperation::open_for_replacing, FileOperation::write,
    FileOperation::close,            FileOperation::copy,
    FileOperation::link,             FileOperation::make_directory,
    FileOperation::database,         FileOperation::free_space,
};

struct Announced {
  const char* tic;
  const char* file;
  const char* description;  // as the file base lists it
};
const Announced kAnnounced[] = {{"B1.TIC", "GAME.ZIP", "From the archive "},
                                {"B2.TIC", "NOTES.TXT", "Announced NOTES.TXT"},
                                {"B3.TIC", "NODEDIFF.Z12", "Announced NODEDIFF.Z12"}};

struct FullDisk {
  const char* directory;
  const char* mode;
  // Only the file base cannot grow: the start directory (which holds it)
  // still takes the run's capture files, as when they fit and the base does
  // not.
  bool file_base_only = false;
};

void PrintTo(const FullDisk& full, std::ostream* out) {
  *out << full.directory << (full.file_base_only ? " (file base)" : "") << " " << full.mode;
}

class FullDiskTest : public ::testing::TestWithParam<FullDisk> {
 protected:
  void SetUp() override {
    Settings settings = basic_settings();
    settings.log_level = "1";
    settings.file_mode = GetParam().mode;
    settings.import_file_id_diz = "Y";
    settings.nodediff_enabled = "Y";
    settings.nodediff_archiver = "PKUNZIP";
    settings.nodediff_dir = "C:\\ND";
    settings.nodediff_delete = "N";
    for (const char* dir : {"C:\\BBS", "C:\\IN", "C:\\LOGS", "C:\\ARC", "C:\\ND", "C:\\FILES\\GAMES"}) {
      board_.make_dirs(dir);
    }
    board_.write_config("C:\\BBS", settings, {{"GAMES", "1", "", "C:\\FILES\\GAMES"}});
    board_.write_file("C:\\IN\\GAME.ZIP", stored_zip({{"FILE_ID.DIZ", "From the archive\r\n", ""},
                                                       {"GAME.EXE", std::string(4000, 'g'), ""}}));
    board_.write_file("C:\\IN\\NOTES.TXT", std::string(700, 'n'));
    board_.write_file("C:\\ND\\NODEDIFF.011", "Week 11\r\n");
    board_.write_file("C:\\IN\\NODEDIFF.Z12", stored_zip({{"NODEDIFF.012", "Week 12\r\n", ""}}));
    for (const Announced& a : kAnnounced) {
      board_.write_lines(std::string("C:\\IN\\") + a.tic,
                         {std::string("File ") + a.file, std::string("Desc Announced ") + a.file,
                          "Area GAMES", "Crc 0", "-", "From 1:2/3"});
    }
  }

  // The run with the directory of the test full; its exit status.
  int run_on_a_full_disk() {
    InProcessDromlex dromlex(board_, "C:\\BBS");
    for (FileOperation operation : kNeedRoom) {
      if (GetParam().file_base_only && operation != FileOperation::database) continue;
      dromlex.faults().fail(Fault().of(operation).within(GetParam().directory));
    }
    const int status = dromlex.run("C:\\LOGS\\RUN.LOG");
    failed_ = dromlex.faults().failed();
    // Rows joined as they run on: a message may begin in a row's last column.
    for (int row = 1; row <= Screen::kRows; ++row) screen_ += dromlex.screen().text(row, 1, Screen::kCols);
    return status;
  }

  Lines log() const {
    return board_.exists("C:\\LOGS\\RUN.LOG") ? mask_times(board_.read_lines("C:\\LOGS\\RUN.LOG"))
                                               : Lines{};
  }
  std::string file_base() const { return board_.run("rafile", {"list", "1"}, "C:\\BBS").out; }

  // How many times `file` is in the file base.
  int entries_of(const std::string& listing, const std::string& file) const {
    int found = 0;
    std::size_t at = 0;
    while ((at = listing.find(file + " ", at)) != std::string::npos) {
      if (at == 0 || listing[at - 1] == '\n') ++found;
      at += file.size();
    }
    return found;
  }

  // Every announced file waits in the inbound directory with its TIC, or
  // is in its area and in the file base once; no temporary file anywhere.
  void expect_nothing_lost(bool completed) const {
    const std::string listing = board_.exists("C:\\BBS\\FILEBASE.DB") ? file_base() : "";
    for (const Announced& a : kAnnounced) {
      SCOPED_TRACE(a.file);
      const bool waiting = board_.exists(std::string("C:\\IN\\") + a.tic) &&
                           board_.exists(std::string("C:\\IN\\") + a.file);
      const bool placed = board_.exists(std::string("C:\\FILES\\GAMES\\") + a.file) &&
                          entries_of(listing, a.file) == 1;
      if (completed) {
        EXPECT_TRUE(placed) << listing;
        EXPECT_NE(listing.find(std::string(a.file) + " "), std::string::npos);
      } else {
        EXPECT_TRUE(waiting || placed) << listing;
      }
    }
    // The NodeDiff directory has last week's NodeDiff whole, and this
    // week's once the run is complete; never one cut short.
    EXPECT_EQ(board_.read_file("C:\\ND\\NODEDIFF.011"), "Week 11\r\n");
    if (completed || board_.exists("C:\\ND\\NODEDIFF.012")) {
      EXPECT_EQ(board_.read_file("C:\\ND\\NODEDIFF.012"), "Week 12\r\n");
    }
    for (const auto& entry : fs::recursive_directory_iterator(board_.host("C:\\"))) {
      const std::string name = entry.path().filename().string();
      EXPECT_NE(name.front(), '.') << entry.path();
      EXPECT_FALSE(name.ends_with(".cap") || name.ends_with(".CAP")) << entry.path();
    }
  }

  TestBoard board_;
  int failed_ = 0;
  std::string screen_;  // the screen at the run's end, rows joined
};

TEST_P(FullDiskTest, LosesNothingSaysSoAndTheNextRunCompletes) {
  const int status = run_on_a_full_disk();
  EXPECT_GT(failed_, 0) << "the full disk was never reached";
  std::cout << "faults injected (" << ::testing::PrintToString(GetParam()) << "): " << failed_ << "\n";
  const Lines logged = log();
  const bool told_in_log = std::any_of(logged.begin(), logged.end(), [](const std::string& line) {
    return line.rfind("hh:mm:ss  ??", 0) == 0;
  });
  // A run without a terminal writes what its screen shows to standard
  // error when it does not complete.
  // (A capture file that cannot be made is the interpreter's "File
  // creation error".)
  const bool told_on_screen =
      status != kExitCompleted && (screen_.find(kDiskFull) != std::string::npos ||
                                   screen_.find("File creation error") != std::string::npos);
  EXPECT_TRUE(told_in_log || told_on_screen) << "status " << status << "\n" << screen_;
  expect_nothing_lost(false);
  const TestBoard::Result next = board_.run("dromlex", {"C:\\LOGS\\RUN.LOG"}, "C:\\BBS");
  EXPECT_EQ(next.exit_code, kExitCompleted) << next.err;
  expect_nothing_lost(true);
  const Lines inbound = board_.list("C:\\IN");
  if (std::string(GetParam().mode) == "DELETE") {
    EXPECT_EQ(inbound, Lines{});
  } else {
    EXPECT_EQ(inbound, (Lines{"B1.TIC", "B2.TIC", "B3.TIC", "GAME.ZIP", "NODEDIFF.Z12", "NOTES.TXT"}));
  }
}

INSTANTIATE_TEST_SUITE_P(EachDirectoryBothModes, FullDiskTest,
                         ::testing::Values(FullDisk{"C:\\FILES\\GAMES", "COPY"},
                                           FullDisk{"C:\\FILES\\GAMES", "DELETE"},
                                           FullDisk{"C:\\IN", "COPY"}, FullDisk{"C:\\IN", "DELETE"},
                                           FullDisk{"C:\\ND", "COPY"}, FullDisk{"C:\\ND", "DELETE"},
                                           FullDisk{"C:\\LOGS", "COPY"}, FullDisk{"C:\\LOGS", "DELETE"},
                                           FullDisk{"C:\\BBS", "COPY"}, FullDisk{"C:\\BBS", "DELETE"},
                                           FullDisk{"C:\\BBS", "COPY", true},
                                           FullDisk{"C:\\BBS", "DELETE", true}));

}  // namespace
}  // namespace dromlex::testing
