// dromcfg on a real terminal, as a sysop sets up a new board with it: the
// menu and the forms as the screen model draws them, a new DROMLEX.CFG typed
// in and saved, the DOS shell and back, the farewell with the terminal's
// modes restored, and then dromlex running on the saved file.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/screen.h"
#include "common/settings.h"
#include "tests/kit/temp_dir_file_system.h"
#include "common/text_reader.h"
#include "config_tool/main_menu.h"
#include "config_tool/settings_form.h"
#include "tests/kit/pane.h"
#include "tests/kit/test_board.h"
#include "tests/kit/tmux_session.h"

namespace dromlex::testing {
namespace {

// The expected menu comes from the tool's own draw_main_menu, drawn on a Screen in memory.
// Comparing the pane with it therefore tests how the terminal shows the menu, while a wrong word
// in the menu itself would appear on both sides.
Screen menu_picture() {
  dromlex::TempDir dir;
  TempDirFileSystem fs(dir);
  Screen screen;
  ScriptedKeyboard keyboard;
  struct NoShell : CommandRunner {
    bool run_command(std::string_view) override { return true; }
    int errorlevel() const override { return 0; }
  } shell;
  Tool tool(fs, shell, screen, keyboard);
  draw_main_menu(tool);
  return screen;
}

Screen form_picture(const Settings& values) {
  Screen screen;
  draw_settings_form(screen, values);
  show_label(screen, 1, true);
  return screen;
}

// One session runs through the whole test and each step builds on the one before. The waits are
// ASSERTs, since keys sent to the wrong screen would make all later results meaningless.
TEST(DromcfgTerminal, ASysopSetsUpANewBoard) {
  DROMLEX_REQUIRE_TMUX();
  TestBoard board;
  for (const char* dir : {"C:\\BBS", "C:\\ARC", "C:\\FD\\INBOUND"}) board.make_dirs(dir);
  TmuxSession session;
  TmuxProgram program;
  program.argv = {std::string(DROMLEX_BIN_DIR) + "/dromcfg"};
  program.env = {{"TERM", "xterm"}, {"DOS_DRIVES", board.dos_drives()}};
  program.cwd = board.host("C:\\BBS");
  // Runs once dromcfg has ended, so the file records the terminal modes it left behind.
  program.after_exit = "stty -a >'" + session.path("stty.txt").string() + "'";
  session.start(program);

  ASSERT_TRUE(session.wait_for_text("Quit  (F4)"));
  {
    SCOPED_TRACE("the main menu");
    expect_pane_shows(session.capture(), menu_picture(), Screen::kRows, Screen::kCols);
  }

  session.send_keys({"F1"});
  ASSERT_TRUE(session.wait_for_text("Help on Help (F3)"));
  {
    SCOPED_TRACE("a new form");
    expect_pane_shows(session.capture(), form_picture(Settings{}), Screen::kRows, Screen::kCols);
  }
  // NONE skips the scanner path, N skips the NodeDiff lines, and Down
  // after "External Utility #1" N comes back to line 1.
  for (const char* entry : {"1", "copy", "none", "n", "y", "n", "y", "c:\\arc", "c:\\fd\\inbound", "n"}) {
    session.send_keys({"Enter"});
    session.type(entry);
    session.send_keys({"Enter", "Down"});
  }
  ASSERT_TRUE(session.wait_for_row(1, "Options:  Logging Level:"));
  session.send_keys({"F2"});
  ASSERT_TRUE(session.wait_for_text("Quit  (F4)")) << session.row(22);
  // The text entries are typed in lower case and expected in upper case. The closing "---" is not
  // typed: ten entries give eleven lines.
  const std::vector<std::string> saved = {"1", "COPY", "NONE", "N", "Y", "N", "Y",
                                          "C:\\ARC", "C:\\FD\\INBOUND", "N", "---"};
  EXPECT_EQ(board.read_lines("C:\\BBS\\DROMLEX.CFG"), saved);
  EXPECT_EQ(board.list("C:\\BBS"), std::vector<std::string>{"DROMLEX.CFG"});

  session.send_keys({"F3"});
  ASSERT_TRUE(session.wait_for_text("C:\\BBS>"));
  EXPECT_EQ(session.row(1), "Type `EXIT' to return to DROMCFG.");
  // Leaves the shell in the root, so the form can load the file below only if dromcfg itself still
  // works in C:\BBS.
  session.type("cd \\");
  session.send_keys({"Enter"});
  ASSERT_TRUE(session.wait_for_text("C:\\>"));
  session.type("exit");
  session.send_keys({"Enter"});
  ASSERT_TRUE(session.wait_for_text("Quit  (F4)"));

  // Back in the board's directory: the form loads the saved file.
  session.send_keys({"F1"});
  ASSERT_TRUE(session.wait_for_text("C:\\FD\\INBOUND"));
  {
    SCOPED_TRACE("the loaded form");
    // The expected values are read back from the saved file, whose text was already checked
    // against the typed entries.
    TextReader cfg(board.read_file("C:\\BBS\\DROMLEX.CFG"));
    expect_pane_shows(session.capture(), form_picture(read_settings_part(cfg).values), Screen::kRows,
                      Screen::kCols);
  }
  // Saving the untouched form must write the same lines again, which is checked after the exit.
  session.send_keys({"F2"});
  ASSERT_TRUE(session.wait_for_text("Quit  (F4)"));
  session.send_keys({"F4"});
  ASSERT_EQ(session.wait_for_exit(), 0);
  EXPECT_EQ(session.row(1), "Thanks for using Dromlex!");
  EXPECT_EQ(board.read_lines("C:\\BBS\\DROMLEX.CFG"), saved);
  // The shell creates stty.txt before stty writes to it, so the test waits for contents and not
  // just for the file.
  ASSERT_TRUE(session.wait_until([&] { return !session.read_file("stty.txt").empty(); }));
  const std::string stty = session.read_file("stty.txt");
  // stty -a puts a minus before a mode that is off, so finding no "-icanon" means line input is on
  // again.
  EXPECT_EQ(stty.find("-icanon"), std::string::npos) << stty;
  // The space after "-echo" keeps other modes, such as "-echonl", from matching.
  EXPECT_EQ(stty.find("-echo "), std::string::npos) << stty;

  // dromlex reads what dromcfg wrote.
  TestBoard::Result run = board.run("dromlex", {"C:\\BBS\\DROMLEX.LOG"}, "C:\\BBS");
  EXPECT_EQ(run.exit_code, 0) << run.err;
  EXPECT_TRUE(board.exists("C:\\BBS\\DROMLEX.LOG"));
  EXPECT_EQ(board.read_file("C:\\BBS\\DROMLEX.LOG").find("Dromlex.Cfg was not found"), std::string::npos);
}

TEST(DromcfgTerminal, RefusesToStartWithoutAUsableTerminal) {
  TestBoard board;
  board.make_dirs("C:\\BBS");
  // This run needs no tmux, so it comes before the requirement.
  TestBoard::Result no_terminal = board.run("dromcfg", {}, "C:\\BBS");
  EXPECT_EQ(no_terminal.exit_code, 2);
  EXPECT_NE(no_terminal.err.find("not a terminal"), std::string::npos) << no_terminal.err;

  DROMLEX_REQUIRE_TMUX();
  // Each case spoils one thing: 70 columns with good drives, then 80 by 25 with drive C on a
  // directory that does not exist.
  for (const auto& [cols, rows, drives] : std::vector<std::tuple<int, int, std::string>>{
           {70, 25, board.dos_drives()}, {80, 25, "C=/no/such/board"}}) {
    TmuxSession session;
    TmuxProgram program;
    program.argv = {std::string(DROMLEX_BIN_DIR) + "/dromcfg"};
    program.cols = cols;
    program.rows = rows;
    program.env = {{"DOS_DRIVES", drives}};
    program.cwd = board.host("C:\\BBS");
    session.start(program);
    EXPECT_EQ(session.wait_for_exit(), 2) << cols << "x" << rows << " " << drives;
    // A refused start must not leave a DROMLEX.CFG behind.
    EXPECT_TRUE(board.list("C:\\BBS").empty());
  }
}

}  // namespace
}  // namespace dromlex::testing
