/*
 * Feeds byte strings to a decoder and compares the keys that come out. Most cases drain the input
 * as if it were idle; the waiting test switches input_idle by hand to show when a key is held
 * back.
 */
#include "dos/terminal/key_decoder.h"

#include <gtest/gtest.h>

#include <vector>

namespace dromlex {
namespace {

// Because next is told that the input is idle, unfinished sequences come out as keys too and the
// buffer ends up empty.
std::vector<Key> decode_all(KeyDecoder& decoder, std::string_view bytes) {
  decoder.feed(bytes);
  std::vector<Key> keys;
  while (auto key = decoder.next(true)) keys.push_back(*key);
  return keys;
}

TEST(KeyDecoder, KnowsTheCommonSequencesOfEveryTerminalKind) {
  struct Case {
    const char* bytes;
    Key key;
  };
  const Case cases[] = {
      {"\x1bOP", Key::function(1)},   {"\x1b[11~", Key::function(1)},
      {"\x1b[[A", Key::function(1)},  {"\x1bOS", Key::function(4)},
      {"\x1b[[E", Key::function(5)},  {"\x1b[15~", Key::function(5)},
      {"\x1b[17~", Key::function(6)}, {"\x1b[21~", Key::function(10)},
      {"\x1b[A", Key::of(SpecialKey::cursor_up)}, {"\x1bOA", Key::of(SpecialKey::cursor_up)},
      {"\x1b[B", Key::of(SpecialKey::cursor_down)}, {"\x1bOB", Key::of(SpecialKey::cursor_down)},
      {"\x1b[D", Key::of(SpecialKey::other)},  {"\x1b[1;5C", Key::of(SpecialKey::other)},
      {"\x1b[5~", Key::of(SpecialKey::other)}, {"\x1bOH", Key::of(SpecialKey::other)},
      {"\r", Key::character(kEnter)},  {"\n", Key::character(kEnter)},
      {"\x7f", Key::character(kBackspace)}, {"\b", Key::character(kBackspace)},
      {"\x1b", Key::character(kEscape)}, {"\xc3\xa4", Key::character(132)},
      {"\xe2\x96\x91", Key::character(176)}, {"\xe2\x82\xac", Key::of(SpecialKey::foreign_character)},
      {"\xe6\x97\xa5", Key::of(SpecialKey::foreign_character)},  // a CJK character
  };
  for (const Case& c : cases) {
    // A fresh decoder for each case keeps leftover bytes of one from joining the next.
    KeyDecoder decoder;
    EXPECT_EQ(decode_all(decoder, c.bytes), std::vector<Key>{c.key}) << key_name(c.key);
  }
}

TEST(KeyDecoder, WaitsForTheRestOfASequenceUnlessTheInputIsIdle) {
  KeyDecoder decoder;
  // These bytes could still become F9 or F10, so no key is given yet.
  decoder.feed("\x1b[2");
  EXPECT_EQ(decoder.next(false), std::nullopt);
  // Completes F10, and the y behind it must stay in the buffer for the next call.
  decoder.feed("1~y");
  EXPECT_EQ(decoder.next(false), Key::function(10));
  EXPECT_EQ(decoder.next(false), Key::character('y'));
  decoder.feed("\x1b");
  EXPECT_EQ(decoder.next(false), std::nullopt);
  EXPECT_TRUE(decoder.has_pending());
  EXPECT_EQ(decoder.next(true), Key::character(kEscape));
  // The first half of a two-byte character waits in the same way as an escape sequence.
  decoder.feed("\xc3");
  EXPECT_EQ(decoder.next(false), std::nullopt);
  decoder.feed("\xa4");
  EXPECT_EQ(decoder.next(false), Key::character(132));
  EXPECT_FALSE(decoder.has_pending());
}

TEST(KeyDecoder, SeparatesKeysThatArriveTogether) {
  KeyDecoder decoder;
  const std::vector<Key> expected = {Key::of(SpecialKey::cursor_down), Key::character(kEscape),
                                     Key::character('x'), Key::function(2),
                                     Key::character('1')};
  // Splits into ESC O B, ESC, x, ESC [ 1 2 ~ and 1: the lone ESC must not swallow the x, nor the ~
  // the digit after it.
  EXPECT_EQ(decode_all(decoder, "\x1bOB\x1bx\x1b[12~1"), expected);
}

TEST(KeyDecoder, TheTerminalsOwnDescriptionWins) {
  KeyDecoder decoder;
  // The built-in table lacks this sequence, so without the entry it would be SpecialKey::other.
  decoder.add_sequence("\x1b[M", Key::function(7));
  // Replaces the built-in meaning, F1.
  decoder.add_sequence("\x1bOP", Key::function(9));
  // If it were stored, an empty entry would match any escape input and take no bytes.
  decoder.add_sequence("", Key::function(3));
  const std::vector<Key> expected = {Key::function(7), Key::function(9)};
  EXPECT_EQ(decode_all(decoder, "\x1b[M\x1bOP"), expected);
}

}  // namespace
}  // namespace dromlex
