/*
 * Checks the screen's cells, cursor and colours after printing, wrapping, scrolling and control
 * characters, and the exact sequence of events a renderer receives. Most tests draw on a new
 * Screen and read it back through text and cell. One test draws the same text along two paths,
 * print and write_console, and requires equal events and equal cells, which guards the faster
 * copying in print.
 */
#include "common/screen.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/kit/recording_renderer.h"

namespace dromlex {
namespace {

using testing::RecordingRenderer;

TEST(Screen, ClearFillsWithTheCurrentBackgroundAndHomesTheCursor) {
  Screen screen;
  screen.locate(10, 20);
  screen.set_colour(14, 6);
  screen.clear();
  EXPECT_EQ(screen.cursor_row(), 1);
  EXPECT_EQ(screen.cursor_col(), 1);
  for (int row : {1, 13, 25}) {
    for (int col : {1, 40, 80}) EXPECT_EQ(screen.cell(row, col), (Cell{' ', 14, 6}));
  }
}

TEST(Screen, PrintKeepsTheCursorAfterTheTextInEachColour) {
  Screen screen;
  screen.locate(3, 5);
  screen.set_colour(11);
  screen.print("ab");
  screen.set_colour(12, 1);
  // The colour change between the two prints must leave the cells already written alone: "b" keeps
  // 11 on 0 while "c" gets 12 on 1.
  screen.print("c");
  EXPECT_EQ(screen.text(3, 5, 3), "abc");
  EXPECT_EQ(screen.cell(3, 6), (Cell{'b', 11, 0}));
  EXPECT_EQ(screen.cell(3, 7), (Cell{'c', 12, 1}));
  EXPECT_EQ(screen.cursor_row(), 3);
  EXPECT_EQ(screen.cursor_col(), 8);
  screen.print_line("d");
  EXPECT_EQ(screen.cursor_row(), 4);
  EXPECT_EQ(screen.cursor_col(), 1);
}

TEST(Screen, ColoursAndPositionsAreKeptInRange) {
  Screen screen;
  screen.set_colour(15, 7);
  EXPECT_EQ(screen.foreground(), 15);
  EXPECT_EQ(screen.background(), 7);
  // Only the low bits count: 17 & 15 is 1 and 9 & 7 is 1.
  screen.set_colour(17, 9);
  EXPECT_EQ(screen.foreground(), 1);
  EXPECT_EQ(screen.background(), 1);
  screen.locate(0, 99);
  EXPECT_EQ(screen.cursor_row(), 1);
  EXPECT_EQ(screen.cursor_col(), 80);
  screen.locate(30, -4);
  EXPECT_EQ(screen.cursor_row(), 25);
  EXPECT_EQ(screen.cursor_col(), 1);
  // Reading is stricter than placing the cursor: locate clips a position off the screen, while
  // cell throws for it.
  EXPECT_THROW(screen.cell(26, 1), std::out_of_range);
  EXPECT_THROW(screen.cell(1, 81), std::out_of_range);
}

TEST(Screen, PrintingPastColumn80GoesOnAtTheNextRow) {
  Screen screen;
  screen.locate(2, 78);
  screen.print("abcde");
  EXPECT_EQ(screen.text(2, 78, 3), "abc");
  EXPECT_EQ(screen.text(3, 1, 2), "de");
  EXPECT_EQ(screen.cursor_row(), 3);
  EXPECT_EQ(screen.cursor_col(), 3);
}

TEST(Screen, AFullRowFollowedByALineEndGivesNoEmptyRow) {
  Screen screen;
  // The 80th character leaves the wrap pending and the line end uses it up, so the cursor moves
  // down one row, not two, and "y" lands on row 2.
  screen.print_line(std::string(80, 'x'));
  screen.print("y");
  EXPECT_EQ(screen.text(2, 1, 1), "y");
  // The bottom-right cell can be written without scrolling.
  screen.locate(25, 80);
  screen.print("z");
  EXPECT_EQ(screen.text(25, 80, 1), "z");
  EXPECT_EQ(screen.text(1, 1, 1), "x");
}

TEST(Screen, ALineEndOnTheBottomRowScrollsInTheCurrentColour) {
  Screen screen;
  screen.print_line("top");
  screen.print_line("second");
  screen.locate(25, 1);
  screen.set_colour(10, 4);
  // The line end on row 25 scrolls by one: "top" is lost, "second" moves to row 1 and "bottom" to
  // row 24, and the new row takes the colour 10 on 4.
  screen.print_line("bottom");
  EXPECT_EQ(screen.text(1, 1, 6), "second");
  EXPECT_EQ(screen.text(24, 1, 6), "bottom");
  EXPECT_EQ(screen.cell(25, 1), (Cell{' ', 10, 4}));
  EXPECT_EQ(screen.cell(25, 80), (Cell{' ', 10, 4}));
  EXPECT_EQ(screen.cursor_row(), 25);
  EXPECT_EQ(screen.cursor_col(), 1);
  // Printing past the bottom-right cell scrolls too.
  screen.locate(25, 79);
  // "a" and "b" fill columns 79 and 80 of row 25; only "c" makes the screen scroll, which carries
  // "ab" up to row 24.
  screen.print("abc");
  EXPECT_EQ(screen.text(24, 79, 2), "ab");
  EXPECT_EQ(screen.text(25, 1, 1), "c");
}

TEST(Screen, WriteConsoleFollowsTheControlCharacters) {
  struct Case {
    std::string output;
    int row, col;       // where the cursor ends
    std::string row1;   // the first 12 cells of row 1
  };
  // In "a\tb" the tab goes from column 2 to 9, so the cursor ends at 10; after eight characters it
  // goes from 9 to 17, so the cursor ends at 18. BS moves without erasing, which is why "X"
  // replaces only the "b" of "abc", and in column 1 it does nothing. The last case shows that
  // bytes without a control meaning here are printed as characters.
  const Case cases[] = {
      {"abc\r\ndef", 2, 4, "abc         "},
      {"abc\rX", 1, 2, "Xbc         "},
      {"abc\nd", 2, 2, "abc         "},  // LF alone also returns to column 1
      {"abc\b\bX", 1, 3, "aXc         "},
      {"\bX", 1, 2, "X           "},
      {"a\tb", 1, 10, "a       b   "},
      {"12345678\tb", 1, 18, "12345678    "},
      {std::string("\x1a\x03", 2), 1, 3, "\x1a\x03          "},
  };
  for (const Case& c : cases) {
    Screen screen;
    screen.write_console(c.output);
    EXPECT_EQ(screen.text(1, 1, 12), c.row1) << c.output;
    EXPECT_EQ(screen.cursor_row(), c.row) << c.output;
    EXPECT_EQ(screen.cursor_col(), c.col) << c.output;
  }
}

TEST(Screen, WriteConsoleTabAndBackspaceAtTheRightEdge) {
  Screen screen;
  screen.locate(1, 75);
  // No tab stop is left after column 73, so the blanks fill columns 75 to 80 and "X" wraps to row
  // 2.
  screen.write_console("\tX");
  EXPECT_EQ(screen.text(2, 1, 1), "X");
  screen.locate(1, 79);
  // "b" in column 80 leaves a wrap pending; BS cancels it and "c" overwrites "b" in the same
  // column.
  screen.write_console("ab\bc");
  EXPECT_EQ(screen.text(1, 79, 2), "ac");
  EXPECT_EQ(screen.cursor_row(), 1);
}

// print puts the cells of a run in one go; the screen and what the renderer
// hears are those of putting them one by one (as write_console does for
// printable text), at any column and across rows and the bottom edge.
TEST(Screen, PrintPutsATextAsCharacterByCharacterWould) {
  const std::string text = std::string(100, 'a') + "bcdefghij";
  for (int row : {1, 24, 25}) {
    for (int col : {1, 2, 70, 79, 80}) {
      // The lengths cover a text within a row, one that ends at or crosses column 80, and, with 81
      // and 109, texts longer than a row. From row 25, column 80, the 109 characters take 1, 80
      // and 28 cells and scroll twice.
      for (std::size_t length : {1u, 2u, 11u, 81u, 109u}) {
        Screen printed;
        Screen put;
        RecordingRenderer printed_events(printed);
        RecordingRenderer put_events(put);
        for (Screen* screen : {&printed, &put}) {
          screen->locate(row, col);
          screen->set_colour(14, 1);
        }
        printed.print(text.substr(0, length));
        put.write_console(text.substr(0, length));
        EXPECT_EQ(printed_events.events, put_events.events) << row << "," << col << "+" << length;
        for (int r = 1; r <= 25; ++r) {
          // ASSERT ends the test at the first differing cell, where EXPECT could report up to 2000
          // of them for one case.
          for (int c = 1; c <= 80; ++c) ASSERT_EQ(printed.cell(r, c), put.cell(r, c)) << r << "," << c;
        }
      }
    }
  }
}

TEST(Screen, TellsTheRendererEveryChange) {
  Screen screen;
  RecordingRenderer renderer;
  // The renderer is registered after construction, so the clear made by the constructor is not
  // among the events.
  screen.set_renderer(&renderer);
  screen.clear();
  screen.locate(2, 79);
  screen.print("abc");
  screen.write_console("\a");
  screen.locate(25, 1);
  screen.print_line("x");
  screen.repaint();
  // "abc" from column 79 gives two runs, since a run never spans rows. The bell is followed by a
  // cursor report although the cursor has not moved, and the line end on row 25 reports its cells
  // before the scroll.
  const std::vector<std::string> expected = {
      "screen",    "cursor 1,1", "cursor 2,79", "cells 2,79+2", "cells 3,1+1", "cursor 3,2",
      "beep",      "cursor 3,2", "cursor 25,1", "cells 25,1+1", "screen",      "cursor 25,1",
      "screen",    "cursor 25,1"};
  EXPECT_EQ(renderer.events, expected);
}

}  // namespace
}  // namespace dromlex
