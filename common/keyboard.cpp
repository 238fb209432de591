/*
 * Builds and names keys, and plays back a scripted queue: press() and type() append at the back,
 * poll() takes from the front, and wait() is poll() with an exception in place of an empty result.
 */
#include "common/keyboard.h"

#include <stdexcept>

namespace dromlex {

Key Key::function(int n) {
  if (n < 1 || n > 10) throw std::invalid_argument("no function key F" + std::to_string(n));
  // Relies on f1 to f10 being declared in a row: n = 10 gives f1 + 9, which is f10.
  return of(static_cast<SpecialKey>(static_cast<int>(SpecialKey::f1) + n - 1));
}

std::string key_name(const Key& key) {
  switch (key.special) {
    case SpecialKey::none:
      break;
    case SpecialKey::cursor_up:
      return "Cursor Up";
    case SpecialKey::cursor_down:
      return "Cursor Down";
    case SpecialKey::other:
      return "Other key";
    case SpecialKey::foreign_character:
      return "Foreign character";
    // Only f1 to f10 are left here; f3 lies 2 past f1, so it gives "F3".
    default:
      return "F" + std::to_string(static_cast<int>(key.special) - static_cast<int>(SpecialKey::f1) + 1);
  }
  switch (key.ch) {
    case kEnter:
      return "Enter";
    case kBackspace:
      return "Backspace";
    case kEscape:
      return "Escape";
    default:
      break;
  }
  std::string name = "Character " + std::to_string(key.ch);
  // Code 65 gives "Character 65 A", while 200 stays "Character 200".
  if (key.ch >= 32 && key.ch < 127) name += std::string(" ") + static_cast<char>(key.ch);
  return name;
}

ScriptedKeyboard& ScriptedKeyboard::press(Key key) {
  keys_.push_back(key);
  return *this;
}

ScriptedKeyboard& ScriptedKeyboard::type(std::string_view text) {
  for (unsigned char c : text) keys_.push_back(Key::character(c));
  return *this;
}

std::optional<Key> ScriptedKeyboard::poll() {
  if (keys_.empty()) return std::nullopt;
  Key key = keys_.front();
  keys_.pop_front();
  return key;
}

Key ScriptedKeyboard::wait() {
  if (auto key = poll()) return *key;
  throw std::runtime_error("the scripted keyboard has no more keys");
}

}  // namespace dromlex
