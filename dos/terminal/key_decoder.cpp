/*
 * Collects fed bytes in one buffer and takes at most one key per call off its front, choosing by
 * the first byte between escape sequences, UTF-8 and single bytes. A branch either ends in take(),
 * which removes the bytes of the key, or returns nothing and leaves the buffer untouched, so that
 * a later feed can complete the sequence.
 */
#include "dos/terminal/key_decoder.h"

#include "dos/terminal/cp437.h"

namespace dromlex {

namespace {

constexpr char kEsc = '\x1b';

struct CommonSequence {
  const char* bytes;
  Key key;
};

// Sent by xterm and its kin (tmux, screen) in either keypad mode, by VT220
// style terminals and by the Linux console (F1-F5 as ESC [ [ A .. E).
const CommonSequence kCommonSequences[] = {
    {"\x1bOP", Key::of(SpecialKey::f1)},   {"\x1b[11~", Key::of(SpecialKey::f1)},
    {"\x1b[[A", Key::of(SpecialKey::f1)},  {"\x1bOQ", Key::of(SpecialKey::f2)},
    {"\x1b[12~", Key::of(SpecialKey::f2)}, {"\x1b[[B", Key::of(SpecialKey::f2)},
    {"\x1bOR", Key::of(SpecialKey::f3)},   {"\x1b[13~", Key::of(SpecialKey::f3)},
    {"\x1b[[C", Key::of(SpecialKey::f3)},  {"\x1bOS", Key::of(SpecialKey::f4)},
    {"\x1b[14~", Key::of(SpecialKey::f4)}, {"\x1b[[D", Key::of(SpecialKey::f4)},
    {"\x1b[15~", Key::of(SpecialKey::f5)}, {"\x1b[[E", Key::of(SpecialKey::f5)},
    {"\x1b[17~", Key::of(SpecialKey::f6)}, {"\x1b[18~", Key::of(SpecialKey::f7)},
    {"\x1b[19~", Key::of(SpecialKey::f8)}, {"\x1b[20~", Key::of(SpecialKey::f9)},
    {"\x1b[21~", Key::of(SpecialKey::f10)}, {"\x1b[A", Key::of(SpecialKey::cursor_up)},
    {"\x1bOA", Key::of(SpecialKey::cursor_up)}, {"\x1b[B", Key::of(SpecialKey::cursor_down)},
    {"\x1bOB", Key::of(SpecialKey::cursor_down)},
};

// Length of a complete control sequence ESC [ parameters intermediates
// final at the start of `bytes`; 0 while it is unfinished.
std::size_t control_sequence_length(std::string_view bytes) {
  // Starts behind ESC and [. For ESC [ 1 ; 5 C the loop stops at the C, index 5, and the length is
  // 6.
  std::size_t i = 2;
  while (i < bytes.size() && bytes[i] >= 0x20 && bytes[i] <= 0x3F) ++i;
  if (i < bytes.size()) return i + 1;  // the final byte
  return 0;
}

// Length of the UTF-8 sequence that `lead` starts; 0 for a byte that
// cannot start one.
std::size_t utf8_length(unsigned char lead) {
  // 0x80-0xBF only continue a sequence, and 0xC0, 0xC1 and 0xF5 upwards never occur in valid
  // UTF-8.
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 0;
}

}  // namespace

KeyDecoder::KeyDecoder() {
  for (const CommonSequence& s : kCommonSequences) add_sequence(s.bytes, s.key);
}

void KeyDecoder::add_sequence(std::string_view bytes, Key key) {
  if (bytes.empty()) return;
  // Replacing in place keeps the byte strings unique; with two equal entries next_escape would
  // find the older one first.
  for (auto& [known, known_key] : sequences_) {
    if (known == bytes) {
      known_key = key;
      return;
    }
  }
  sequences_.emplace_back(std::string(bytes), key);
}

void KeyDecoder::feed(std::string_view bytes) { buffer_.append(bytes); }

std::optional<Key> KeyDecoder::next(bool input_idle) {
  if (buffer_.empty()) return std::nullopt;
  unsigned char first = static_cast<unsigned char>(buffer_[0]);
  if (first == kEsc) return next_escape(input_idle);
  if (first >= 0x80) return next_utf8(input_idle);
  if (first == 127) return take(1, Key::character(kBackspace));
  if (first == '\n') return take(1, Key::character(kEnter));
  // 8 and 13 need no case of their own, as they are already the codes of Backspace and Enter.
  return take(1, Key::character(first));
}

std::optional<Key> KeyDecoder::next_escape(bool input_idle) {
  std::string_view bytes = buffer_;
  bool may_grow = false;
  for (const auto& [sequence, key] : sequences_) {
    if (bytes.starts_with(sequence)) return take(sequence.size(), key);
    // ESC [ 2, for example, is the start of both ESC [ 2 0 ~ and ESC [ 2 1 ~.
    if (std::string_view(sequence).starts_with(bytes)) may_grow = true;
  }
  if (bytes.size() >= 2 && bytes[1] == '[') {
    // ESC [ [ already counts as complete with length 3, but may_grow holds it back because ESC [ [
    // A may follow.
    if (std::size_t length = control_sequence_length(bytes); length != 0 && !may_grow) {
      return take(length, Key::of(SpecialKey::other));
    }
    may_grow = true;
  } else if (bytes.size() >= 2 && bytes[1] == 'O') {
    if (bytes.size() >= 3) return take(3, Key::of(SpecialKey::other));
    may_grow = true;
  } else if (bytes.size() == 1) {
    may_grow = true;
  }
  // ESC before a typed key such as x does not wait, unless an added sequence begins that way.
  if (may_grow && !input_idle) return std::nullopt;
  if (bytes.size() == 1 || (bytes[1] != '[' && bytes[1] != 'O')) {
    return take(1, Key::character(kEscape));  // ESC alone, or ESC before a typed key
  }
  return take(bytes.size(), Key::of(SpecialKey::other));  // an unfinished sequence
}

std::optional<Key> KeyDecoder::next_utf8(bool input_idle) {
  std::size_t length = utf8_length(static_cast<unsigned char>(buffer_[0]));
  if (length == 0) return take(1, Key::of(SpecialKey::other));
  for (std::size_t i = 1; i < length && i < buffer_.size(); ++i) {
    if ((static_cast<unsigned char>(buffer_[i]) & 0xC0) != 0x80) {
      // Takes only the bytes before the one that does not fit, which is then decoded afresh: C3
      // followed by "a" gives another key, then "a".
      return take(i, Key::of(SpecialKey::other));  // a broken sequence
    }
  }
  if (buffer_.size() < length) {
    if (!input_idle) return std::nullopt;
    return take(buffer_.size(), Key::of(SpecialKey::other));
  }
  // The shift leaves the data bits of the lead byte: 0x1F for length 2, 0x0F for 3, 0x07 for 4. C3
  // A4 gives 3, then 3 * 64 + 0x24 = 0xE4, which is character 132.
  char32_t code_point = static_cast<unsigned char>(buffer_[0]) & (0x7F >> length);
  for (std::size_t i = 1; i < length; ++i) {
    code_point = (code_point << 6) | (static_cast<unsigned char>(buffer_[i]) & 0x3F);
  }
  auto ch = unicode_to_cp437(code_point);
  return take(length, ch ? Key::character(*ch) : Key::of(SpecialKey::foreign_character));
}

Key KeyDecoder::take(std::size_t length, Key key) {
  // Views into buffer_, such as the one in next_escape, are no longer valid after this, so callers
  // return at once.
  buffer_.erase(0, length);
  return key;
}

}  // namespace dromlex
