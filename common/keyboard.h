#pragma once
// The keyboard: ordinary keys arrive as characters (Enter is 13, Backspace
// 8, Escape 27, letters and digits as typed, code page 437 for the rest);
// F1 to F10 and the cursor keys up and down arrive as special keys. Any
// other special key (cursor left, Home, ...) arrives as SpecialKey::other,
// so that a screen which takes "any key" sees it, and every other screen
// ignores it. The terminal backend in dos/ reads a real terminal; tests use
// ScriptedKeyboard.

#include <deque>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

namespace dromlex {

enum class SpecialKey {
  none,  // an ordinary key: see Key::ch
  f1, f2, f3, f4, f5, f6, f7, f8, f9, f10,
  cursor_up,
  cursor_down,
  other,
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
// "Enter", "Backspace", "Escape", "Character 65 A" (the character itself
// only when it is printable ASCII).
std::string key_name(const Key& key);

class Keyboard {
 public:
  virtual ~Keyboard() = default;
  // The next key when one is waiting; nothing otherwise. Never blocks.
  virtual std::optional<Key> poll() = 0;
  // The next key, waiting for one as long as it takes.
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
