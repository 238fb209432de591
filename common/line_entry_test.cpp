/*
 * Feeds enter_line keys queued in a ScriptedKeyboard and checks the returned text along with the
 * cells, cursor or beeps it leaves on a Screen. The queue must hold an Enter for each call, since
 * waiting on an empty script throws. The first two tests cover the scripted keyboard and the key
 * names on their own.
 */
#include "common/line_entry.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "tests/kit/recording_renderer.h"

namespace dromlex {
namespace {

TEST(ScriptedKeyboard, HandsOutItsKeysThenNothing) {
  ScriptedKeyboard keyboard{Key::function(10), Key::of(SpecialKey::cursor_up)};
  keyboard.type("y").press(Key::character(kEnter));
  EXPECT_EQ(keyboard.wait(), Key::of(SpecialKey::f10));
  EXPECT_EQ(keyboard.poll(), Key::of(SpecialKey::cursor_up));
  EXPECT_TRUE(keyboard.wait().is('y'));
  EXPECT_TRUE(keyboard.wait().is(kEnter));
  EXPECT_EQ(keyboard.poll(), std::nullopt);
  EXPECT_THROW(keyboard.wait(), std::runtime_error);
}

TEST(KeyName, NamesEveryKind) {
  EXPECT_EQ(key_name(Key::function(1)), "F1");
  EXPECT_EQ(key_name(Key::function(10)), "F10");
  EXPECT_EQ(key_name(Key::of(SpecialKey::cursor_down)), "Cursor Down");
  EXPECT_EQ(key_name(Key::of(SpecialKey::foreign_character)), "Foreign character");
  EXPECT_EQ(key_name(Key::character(kEnter)), "Enter");
  EXPECT_EQ(key_name(Key::character('A')), "Character 65 A");
  EXPECT_EQ(key_name(Key::character(132)), "Character 132");
  EXPECT_THROW(Key::function(11), std::invalid_argument);
}

TEST(LineEntry, TypesAtTheCursorInTheCurrentColourAndReturnsTheWholeLine) {
  Screen screen;
  screen.locate(5, 40);
  screen.set_colour(14, 1);
  ScriptedKeyboard keyboard;
  keyboard.type(" a, b ").press(Key::function(2)).press(Key::of(SpecialKey::cursor_up));
  // The literal is split because a hex escape takes in every hex digit that follows: written as
  // one, \x01c would be the single character 28.
  keyboard.type("\x01").type("c\r");
  EXPECT_EQ(enter_line(screen, keyboard), " a, b c");
  EXPECT_EQ(screen.text(5, 40, 8), " a, b c ");
  EXPECT_EQ(screen.cell(5, 41), (Cell{'a', 14, 1}));
  EXPECT_EQ(screen.cursor_col(), 47);
  EXPECT_TRUE(keyboard.used_up());
}

TEST(LineEntry, AnEmptyLineGivesAnEmptyText) {
  Screen screen;
  ScriptedKeyboard keyboard;
  keyboard.type("\r");
  EXPECT_EQ(enter_line(screen, keyboard), "");
  // The third Backspace finds the line already empty and has nothing to remove.
  keyboard.type("ab\b\b\b\r");
  EXPECT_EQ(enter_line(screen, keyboard), "");
  EXPECT_EQ(screen.text(1, 1, 2), "  ");
}

TEST(LineEntry, BackspaceEditsAndBlanksTheCell) {
  Screen screen;
  screen.locate(2, 10);
  ScriptedKeyboard keyboard;
  keyboard.type("abx\bc\r");
  EXPECT_EQ(enter_line(screen, keyboard), "abc");
  EXPECT_EQ(screen.text(2, 10, 4), "abc ");
}

TEST(LineEntry, WrapsAtTheRightEdgeAndBacksUpAcrossIt) {
  Screen screen;
  screen.locate(3, 79);
  ScriptedKeyboard keyboard;
  // a and b fill columns 79 and 80 of row 3, c and d go to row 4. Three Backspaces remove d, c and
  // b, so X lands at column 80 and Y at column 1 of row 4.
  keyboard.type("abcd\b\b\bXY\r");
  EXPECT_EQ(enter_line(screen, keyboard), "aXY");
  EXPECT_EQ(screen.text(3, 79, 2), "aX");
  EXPECT_EQ(screen.text(4, 1, 2), "Y ");
  EXPECT_EQ(screen.cursor_row(), 4);
  EXPECT_EQ(screen.cursor_col(), 2);
}

TEST(LineEntry, ScrollsAtTheBottomAndKeepsEditingTheMovedLine) {
  Screen screen;
  screen.locate(25, 79);
  ScriptedKeyboard keyboard;
  // Printing c scrolls the screen, so a and b now stand on row 24. The second Backspace must find
  // b there, not on row 25 where it was typed.
  keyboard.type("abc\b\bZ\r");
  EXPECT_EQ(enter_line(screen, keyboard), "aZ");
  EXPECT_EQ(screen.text(24, 79, 2), "aZ");
  EXPECT_EQ(screen.text(25, 1, 1), " ");
}

TEST(LineEntry, BeepsAndDropsCharactersBeyondTheLimit) {
  Screen screen;
  testing::RecordingRenderer renderer;
  screen.set_renderer(&renderer);
  ScriptedKeyboard keyboard;
  // The fourth character is over the limit of 3 and gives the one beep; Enter is still taken on a
  // full line.
  keyboard.type("abcd\r");
  EXPECT_EQ(enter_line(screen, keyboard, 3), "abc");
  EXPECT_EQ(renderer.beeps, 1);
  EXPECT_EQ(screen.text(1, 1, 4), "abc ");
}

}  // namespace
}  // namespace dromlex
