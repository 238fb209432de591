#pragma once
// Turns the bytes that a terminal sends for key presses into keys: escape
// sequences of function and cursor keys, Backspace (127 or 8), Enter (13 or
// 10), typed UTF-8 as code page 437 characters (a character that code page
// 437 lacks as SpecialKey::foreign_character).

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/keyboard.h"

namespace dromlex {

class KeyDecoder {
 public:
  // Knows the common xterm, VT220 and Linux console sequences of F1-F10
  // and the cursor keys, in both keypad modes.
  KeyDecoder();

  // `bytes` mean `key` (for instance a terminfo description's kf1). An
  // empty sequence is ignored; a later one for the same bytes wins.
  void add_sequence(std::string_view bytes, Key key);
  // Bytes read from the terminal.
  void feed(std::string_view bytes);
  // The next key from what was fed. While the bytes so far may still grow
  // into a longer sequence, nothing is returned unless `input_idle` says
  // that no more bytes came for a while; then they are taken as they stand
  // (ESC alone is the Escape key, an unfinished sequence some other key).
  std::optional<Key> next(bool input_idle);
  // Bytes wait that may be the start of a longer sequence.
  bool has_pending() const { return !buffer_.empty(); }

 private:
  std::optional<Key> next_escape(bool input_idle);
  std::optional<Key> next_utf8(bool input_idle);
  Key take(std::size_t length, Key key);
  std::vector<std::pair<std::string, Key>> sequences_;
  std::string buffer_;
};

}  // namespace dromlex
