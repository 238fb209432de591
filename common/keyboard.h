#pragma once
// The keyboard: ordinary keys arrive as characters (Enter is 13, Backspace
// 8, Escape 27, letters and digits as typed, code page 437 for the rest);
// F1 to F10 and the cursor keys up and down arrive as special keys. Any
// other special key (cursor left, Home, ...) arrives as SpecialKey::other,
// and a typed character that code page 437 lacks (a CJK character, an
// emoji) as SpecialKey::foreign_character, so that a screen which takes
// "any key" sees it, a line entry can refuse it, and every other screen
// ignores it. The terminal backend in dos/ reads a real terminal; tests use
// ScriptedKeyboard.

#include <deque>
#include <initializer_list>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace dromlex {

enum class SpecialKey {
  none,  // an ordinary key: see Key::ch
  f1, f2, f3, f4, f5, f6, f7, f8, f9, f10,
  cursor_up,
  cursor_down,
  other,
  foreign_character,  // typed, but code page 437 has no such character
};

struct Key {
  SpecialKey special = SpecialKey::none;
  unsigned char ch = 0;  // the character, for an ordinary key

  static Key character(unsigned char c) { return Key{SpecialKey::none, c}; }
  // F1 .. F10 for n = 1 .. 10.
  static Key function(int n);
  static Key of(SpecialKey k) { return Key{k, 0}; }
  bool is_character() const { return special == SpecialKey::none; }
  bool is(SpecialKey k) const { return special == k; }
  bool is(unsigned char c) const { return is_character() && ch == c; }
  bool operator==(const Key&) const = default;
};

inline constexpr unsigned char kEnter = 13;
inline constexpr unsigned char kBackspace = 8;
inline constexpr unsigned char kEscape = 27;

// A short readable name: "F1", "Cursor Up", "Cursor Down", "Other key",
// "Foreign character", "Enter", "Backspace", "Escape", "Character 65 A" (the character itself
// only when it is printable ASCII).
std::string key_name(const Key& key);

// Thrown by a keyboard's wait() when a signal (SIGINT, SIGQUIT, SIGHUP,
// SIGTERM) asks the program to end: the program leaves its screens as they
// are left on a key that ends it, then ends as the signal would have.
class EndedBySignal : public std::runtime_error {
 public:
  explicit EndedBySignal(int signal_number)
      : std::runtime_error("ended by signal " + std::to_string(signal_number)), signal_(signal_number) {}
  int signal_number() const { return signal_; }

 private:
  int signal_;
};

class Keyboard {
 public:
  virtual ~Keyboard() = default;
  // The next key when one is waiting; nothing otherwise. Never blocks.
  virtual std::optional<Key> poll() = 0;
  // The next key, waiting for one as long as it takes. May throw
  // std::runtime_error when no key can come any more (EndedBySignal when
  // a signal asks the program to end).
  virtual Key wait() = 0;
};

// A keyboard that hands out a fixed list of keys, for tests. Once the list
// is used up, poll() gives nothing and wait() throws std::runtime_error, so a
// test whose program waits for more keys than it was given fails instead of
// hanging.
class ScriptedKeyboard : public Keyboard {
 public:
  ScriptedKeyboard() = default;
  ScriptedKeyboard(std::initializer_list<Key> keys) : keys_(keys) {}
  // Appends keys; characters of `text` become ordinary keys.
  ScriptedKeyboard& press(Key key);
  ScriptedKeyboard& type(std::string_view text);

  std::optional<Key> poll() override;
  Key wait() override;
  bool used_up() const { return keys_.empty(); }

 private:
  std::deque<Key> keys_;
};

}  // namespace dromlex
