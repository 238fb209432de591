// The area list on a real terminal: dromcfg in a tmux pane adds two areas
// to a board's DROMLEX.CFG, dromlex places a TIC's file in one of them;
// dromcfg removes that area again, and the next TIC for it is a bad TIC.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/screen.h"
#include "config_tool/area_adding.h"
#include "config_tool/area_editor.h"
#include "config_tool/tool_testing.h"
#include "tests/kit/pane.h"
#include "tests/kit/test_board.h"
#include "tests/kit/tmux_session.h"

namespace dromlex::testing {
namespace {

// The screen model of a dialogue, as `run` leaves it waiting for its first key.
template <typename Run>
Screen first_picture(Run run) {
  TestTool model;
  model.dir.write("DROMLEX.CFG", "1\r\nCOPY\r\nNONE\r\nN\r\nN\r\nN\r\nN\r\nC:\\ARC\r\nC:\\IN\r\nN\r\n---\r\n");
  EXPECT_TRUE(runs_out_of_keys(model.keyboard, [&] { run(model.tool); }));
  return model.keyboard.shots().empty() ? Screen() : model.keyboard.shots().front();
}

class AreaRoundTrip : public ::testing::Test {
 protected:
  void SetUp() override {
    DROMLEX_REQUIRE_TMUX();
    for (const char* dir : {"C:\\BBS", "C:\\IN", "C:\\FILES\\GAMES", "C:\\FILES\\UTILS"}) board.make_dirs(dir);
    board.write_config("C:\\BBS", basic_settings());
  }

  // dromcfg in the board's C:\BBS, on an xterm of 80x25, at its main menu.
  void start_dromcfg(TmuxSession& session) {
    TmuxProgram program;
    program.argv = {std::string(DROMLEX_BIN_DIR) + "/dromcfg"};
    program.env = {{"TERM", "xterm"}, {"DOS_DRIVES", board.dos_drives()}};
    program.cwd = board.host("C:\\BBS");
    session.start(program);
    ASSERT_TRUE(session.wait_for_text("Main  Menu")) << pane(session);
  }

  // Enter, the text, Enter: one field of the add form.
  static void fill(TmuxSession& session, const std::string& text) {
    session.send_keys({"Enter"});
    session.type(text);
    session.send_keys({"Enter"});
  }

  static std::string pane(const TmuxSession& session) {
    std::string text;
    for (const std::string& line : session.lines()) text += line + "\n";
    return text;
  }

  // A FileMgr TIC for `file` (written beside it) in area `area`.
  void add_tic(const std::string& tic, const std::string& file, const std::string& area) {
    board.write_file("C:\\IN\\" + file, "contents of " + file);
    board.write_lines("C:\\IN\\" + tic, {"File " + file, "Desc A file", "Area " + area, "Crc 1A2B3C4D",
                                         "Origin 2:2/0", "From 2:2/0",
                                         "Path 2:2/0 1703246400 Fri Dec 22 12:00:00 2023 UTC"});
  }

  TestBoard::Result run_dromlex() { return board.run("dromlex", {"C:\\BBS\\RUN.LOG"}, "C:\\BBS"); }

  TestBoard board;
};

TEST_F(AreaRoundTrip, AddedAreaTakesFilesAndARemovedOneNoLonger) {
  {
    TmuxSession session;
    start_dromcfg(session);
    session.send_keys({"F2"});
    ASSERT_TRUE(session.wait_for_text("Remove from the Area Configuration List (F10)")) << pane(session);
    expect_pane_shows(session.capture(), first_picture([](Tool& tool) { run_area_editor(tool); }), Screen::kRows,
                      Screen::kCols);
    session.send_keys({"F9"});
    // Drawn last: the tag field's label in the current field's colour.
    ASSERT_TRUE(session.wait_until([&] {
      Pane shown = session.capture();
      return !shown.empty() && !shown[0].empty() && shown[0][0].fg == 95;
    })) << pane(session);
    expect_pane_shows(session.capture(), first_picture([](Tool& tool) { add_areas(tool); }), Screen::kRows,
                      Screen::kCols);
    for (const char* area : {"games", "utils"}) {
      fill(session, area);
      session.send_keys({"Down"});
      fill(session, "");
      session.send_keys({"Down"});  // no uploader line: straight to the directory
      fill(session, std::string("c:\\files\\") + area);
      ASSERT_TRUE(session.wait_for_text("Are these entries correct (Y/N)?")) << pane(session);
      session.type("y");
      ASSERT_TRUE(session.wait_until([&] { return session.row(1) == "Area Tag Name:"; })) << pane(session);
    }
    session.send_keys({"F1"});
    ASSERT_TRUE(session.wait_for_text("Main  Menu")) << pane(session);
    session.send_keys({"F4"});
    ASSERT_EQ(session.wait_for_exit(), 0) << pane(session);
  }
  const std::vector<std::string> lines = board.read_lines("C:\\BBS\\DROMLEX.CFG");
  ASSERT_GE(lines.size(), 6u);
  EXPECT_EQ(std::vector<std::string>(lines.end() - 7, lines.end()),
            (std::vector<std::string>{"---", "GAMES", "", "C:\\FILES\\GAMES", "UTILS", "", "C:\\FILES\\UTILS"}));
  EXPECT_FALSE(board.exists("C:\\BBS\\AREACFG.CFG"));

  add_tic("B1.TIC", "PONG.ZIP", "GAMES");
  TestBoard::Result placed = run_dromlex();
  EXPECT_EQ(placed.exit_code, 0) << placed.err;
  EXPECT_EQ(board.read_file("C:\\FILES\\GAMES\\PONG.ZIP"), "contents of PONG.ZIP") << board.read_file("C:\\BBS\\RUN.LOG");

  {
    TmuxSession session;
    start_dromcfg(session);
    session.send_keys({"F2"});
    ASSERT_TRUE(session.wait_for_text("Do you want to:")) << pane(session);
    session.send_keys({"F10"});
    ASSERT_TRUE(session.wait_for_row(6, "Delete this Entry (Y/N)?")) << pane(session);
    EXPECT_EQ(session.row(2), "GAMES");
    EXPECT_EQ(session.row(4), "C:\\FILES\\GAMES");
    session.type("y");
    ASSERT_TRUE(session.wait_for_row(12, "Delete this Entry (Y/N)?")) << pane(session);
    EXPECT_EQ(session.row(8), "UTILS");
    session.type("n");
    ASSERT_TRUE(session.wait_for_text("Main  Menu")) << pane(session);
    session.send_keys({"F4"});
    ASSERT_EQ(session.wait_for_exit(), 0) << pane(session);
  }
  const std::vector<std::string> after = board.read_lines("C:\\BBS\\DROMLEX.CFG");
  EXPECT_EQ(std::vector<std::string>(after.end() - 4, after.end()),
            (std::vector<std::string>{"---", "UTILS", "", "C:\\FILES\\UTILS"}));

  add_tic("B2.TIC", "TETRIS.ZIP", "GAMES");
  TestBoard::Result bad = run_dromlex();
  EXPECT_EQ(bad.exit_code, 0) << bad.err;
  EXPECT_TRUE(board.exists("C:\\IN\\B2.BAD"));
  EXPECT_FALSE(board.exists("C:\\FILES\\GAMES\\TETRIS.ZIP"));
}

}  // namespace
}  // namespace dromlex::testing
