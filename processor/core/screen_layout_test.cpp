/*
 * Draws the banner, the mode line and the status rows into a Screen in memory, then reads back
 * characters, colours and cursor position. The fixture's run writes its log into a temporary
 * directory, where the tests read it again. A fixed clock makes the time stamps in the log
 * predictable.
 */
#include "processor/core/screen_layout.h"

#include <gtest/gtest.h>

#include "dos/fs/dos_file_system.h"

#include <fstream>
#include <sstream>

#include "processor/core/test_doubles.h"
#include "tests/kit/temp_dir.h"

namespace dromlex {
namespace {

// Fills the run's place for a command runner; it starts nothing and reports success.
class NoCommands : public CommandRunner {
 public:
  bool run_command(std::string_view) override { return true; }
  int errorlevel() const override { return 0; }
};

class ScreenLayout : public ::testing::Test {
 protected:
  // Drive C is the temporary directory, so C:\RUN.LOG is the file that log() opens.
  ScreenLayout() : fs("C=" + dir.path()), run(fs, shell, screen, clock) { run.log_file = "C:\\RUN.LOG"; }

  // The characters from (row, col) and their one foreground colour.
  void expect_text(int row, int col, std::string_view text, int colour) {
    EXPECT_EQ(screen.text(row, col, static_cast<int>(text.size())), text) << "row " << row << " col " << col;
    for (int i = 0; i < static_cast<int>(text.size()); ++i) {
      EXPECT_EQ(screen.cell(row, col + i).foreground, colour) << "row " << row << " col " << col + i;
    }
  }
  std::string log() {
    // Binary, so that the CR LF line ends can be compared as written.
    std::ifstream in(dir.file("RUN.LOG"), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }

  // Members are built in this order: fs needs the path of dir, and run keeps references to fs,
  // shell, screen and clock.
  TempDir dir;
  DosFileSystem fs;
  NoCommands shell;
  Screen screen;
  FixedClock clock{21, 5, 33};
  dromlex::Run run;
};

TEST_F(ScreenLayout, BannerRowsColumnsAndColours) {
  // Text from before must be gone: columns 1 to 19 of row 1 have to be blank afterwards.
  screen.print("left over");
  draw_banner(run);
  expect_text(1, 1, std::string(19, ' '), 7);
  expect_text(1, 20, "\xDB\xB2\xB1\xB0", 1);
  expect_text(1, 24, " Dromlex --- Version 1.20 ", 15);
  expect_text(1, 50, "\xB0\xB1\xB2\xDB", 1);
  expect_text(3, 11, "\xDB\xB2\xB1\xB0", 4);
  const std::string subtitle = screen.text(3, 15, 80 - 15);
  // The right bar begins with this character, so its first place after the left bar is where the
  // title ends.
  const std::size_t end = subtitle.find('\xB0');
  ASSERT_NE(end, std::string::npos);
  EXPECT_EQ(subtitle.front(), ' ');
  EXPECT_EQ(subtitle[end - 1], ' ');
  expect_text(3, 15, subtitle.substr(0, end), 15);
  expect_text(3, 15 + static_cast<int>(end), "\xB0\xB1\xB2\xDB", 4);
  expect_text(4, 1, std::string(79, '_'), 11);
  EXPECT_EQ(screen.cursor_row(), 4);
  // The 79 underscores fill columns 1 to 79, which leaves the cursor at 80.
  EXPECT_EQ(screen.cursor_col(), 80);
  EXPECT_EQ(screen.foreground(), 11);
}

TEST_F(ScreenLayout, ModeLinesAreDrawnByFileModeAndLoggedOnce) {
  run.settings.file_mode = "DELETE";
  show_mode_line(run);
  expect_text(15, 4, "\xDB\xB2\xB1\xB0", 14);
  expect_text(15, 9, "DELETE MODE: Files and .TICs will be deleted after processing.", 3);
  expect_text(15, 72, "\xB0\xB1\xB2\xDB", 14);
  EXPECT_EQ(screen.cursor_row(), 16);
  EXPECT_EQ(screen.cursor_col(), 1);
  show_mode_line(run);
  // Two calls have been made, yet the log holds one line.
  EXPECT_EQ(log(), "21:05:33  !! DELETE MODE: Files and .TICs are deleted after processing.\r\n");

  // The mode is compared exactly: "delete" in lower case and an empty mode both give the copy
  // line.
  for (const char* mode : {"COPY", "delete", ""}) {
    run.settings.file_mode = mode;
    screen.clear();
    show_mode_line(run);
    expect_text(15, 2, "\xDB\xB2\xB1\xB0", 14);
    expect_text(15, 7, "COPY MODE: Files/.TICs stay in inbound directory after processing.", 3);
    expect_text(15, 74, "\xB0\xB1\xB2\xDB", 14);
  }
  // The flag alone held the copy line back in the loop; once it is reset, the next call logs it.
  run.mode_logged = false;
  show_mode_line(run);
  EXPECT_EQ(log(),
            "21:05:33  !! DELETE MODE: Files and .TICs are deleted after processing.\r\n"
            "21:05:33  !! COPY MODE: Files/.TICs stay in inbound directory after processing.\r\n");
}

TEST_F(ScreenLayout, PiecesAndClearedRows) {
  // "Copying " takes eight columns from 13, so the second piece starts at 21.
  show_pieces(run, 17, 13, {{15, "Copying "}, {14, "X.ZIP"}});
  expect_text(17, 13, "Copying ", 15);
  expect_text(17, 21, "X.ZIP", 14);
  clear_row(run, 17, 50);
  EXPECT_EQ(screen.text(17, 1, 80), std::string(80, ' '));
  EXPECT_EQ(screen.cursor_row(), 18);
  EXPECT_EQ(screen.cursor_col(), 1);
}

}  // namespace
}  // namespace dromlex
