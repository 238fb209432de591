#include "dos/terminal/terminal_renderer.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <unistd.h>

namespace dromlex {
namespace {

// Collects what the renderer writes, through a pipe.
class RenderedOutput {
 public:
  RenderedOutput() {
    EXPECT_EQ(pipe(fds_), 0);
    fcntl(fds_[0], F_SETFL, O_NONBLOCK);
  }
  ~RenderedOutput() {
    close(fds_[0]);
    close(fds_[1]);
  }
  int fd() const { return fds_[1]; }
  std::string take() {
    std::string out;
    char buffer[65536];
    ssize_t n;
    while ((n = read(fds_[0], buffer, sizeof buffer)) > 0) out.append(buffer, static_cast<std::size_t>(n));
    return out;
  }

 private:
  int fds_[2];
};

TEST(TerminalRenderer, MapsTheScreenColoursToSgr) {
  const int fg[16] = {30, 34, 32, 36, 31, 35, 33, 37, 90, 94, 92, 96, 91, 95, 93, 97};
  const int bg[8] = {40, 44, 42, 46, 41, 45, 43, 47};
  for (int c = 0; c < 16; ++c) EXPECT_EQ(sgr_foreground(c), fg[c]) << c;
  for (int c = 0; c < 8; ++c) EXPECT_EQ(sgr_background(c), bg[c]) << c;
}

TEST(TerminalRenderer, DrawsChangedCellsInColourAsUtf8AndPlacesTheCursor) {
  Screen screen;
  RenderedOutput output;
  TerminalRenderer renderer(screen, output.fd());
  screen.set_renderer(&renderer);
  screen.locate(2, 3);
  screen.set_colour(14, 1);
  screen.print("A\xdb");
  screen.set_colour(14, 1);
  screen.print("\xd7");
  screen.write_console("\a");
  EXPECT_EQ(output.take(),
            "\x1b[2;3H"
            "\x1b[2;3H\x1b[0;93;44mA\u2588\x1b[2;5H"
            "\x1b[2;5H\u256b\x1b[2;6H"
            "\a\x1b[2;6H");
}

TEST(TerminalRenderer, ClipsToASmallTerminalAndBlanksAroundALargeOne) {
  Screen screen;
  screen.locate(3, 78);
  screen.print("xyz");
  RenderedOutput output;
  TerminalRenderer renderer(screen, output.fd());
  renderer.set_size(2, 10);
  EXPECT_TRUE(renderer.was_clipped());
  screen.set_renderer(&renderer);
  screen.repaint();
  std::string shown = output.take();
  EXPECT_NE(shown.find("\x1b[1;1H"), std::string::npos);
  EXPECT_NE(shown.find("\x1b[2;1H"), std::string::npos);
  EXPECT_EQ(shown.find("\x1b[3;"), std::string::npos);  // row 3 lies outside
  EXPECT_EQ(shown.find('x'), std::string::npos);
  EXPECT_NE(shown.find("\x1b[2;10H"), std::string::npos);  // the cursor, clipped
  EXPECT_EQ(shown.find("           "), std::string::npos);  // ten cells a row at most

  TerminalRenderer large(screen, output.fd());
  large.set_size(40, 100);
  EXPECT_FALSE(large.was_clipped());
  large.screen_changed();
  shown = output.take();
  EXPECT_NE(shown.find("\x1b[0m\x1b[K"), std::string::npos);
  EXPECT_NE(shown.find("\x1b[26;1H\x1b[0m\x1b[J"), std::string::npos);
  EXPECT_NE(shown.find("xy"), std::string::npos);
}

// A program that needs 24 rows on a terminal of 24: the top rows while the
// cursor is on them, rows 2 to 25 once it is on row 25 (a list scrolling
// up), the top again when it comes back; nothing counts as clipped.
TEST(TerminalRenderer, RowsFollowTheCursorWhereTheProgramNeedsFewerThan25) {
  Screen screen;
  RenderedOutput output;
  TerminalRenderer renderer(screen, output.fd(), 24);
  renderer.set_size(24, 80);
  EXPECT_FALSE(renderer.was_clipped());
  screen.set_renderer(&renderer);
  screen.locate(1, 1);
  screen.print("top");
  output.take();
  screen.locate(25, 1);
  screen.print("bottom");
  std::string shown = output.take();
  EXPECT_NE(shown.find("\x1b[24;1H"), std::string::npos);  // row 25 on the terminal's last row
  EXPECT_EQ(shown.find("top"), std::string::npos);          // row 1 is out of view
  EXPECT_EQ(shown.find("\x1b[25;"), std::string::npos);
  screen.locate(1, 1);
  shown = output.take();
  EXPECT_NE(shown.find("top"), std::string::npos);
  EXPECT_EQ(shown.find("bottom"), std::string::npos);
  EXPECT_FALSE(renderer.was_clipped());

  TerminalRenderer short_one(screen, output.fd(), 24);
  short_one.set_size(23, 80);
  EXPECT_TRUE(short_one.was_clipped());
}

TEST(TerminalRenderer, WritesNothingWhileAProgramHasTheTerminal) {
  Screen screen;
  RenderedOutput output;
  TerminalRenderer renderer(screen, output.fd());
  screen.set_renderer(&renderer);
  renderer.set_enabled(false);
  screen.print("hidden");
  screen.beep();
  EXPECT_EQ(output.take(), "");
}

}  // namespace
}  // namespace dromlex
