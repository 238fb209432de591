#pragma once
// Test support for the text-file code.

#include <functional>
#include <string>

#include "common/dos_error.h"

namespace dromlex {

// The description of the DosError that `action` throws, or "no failure".
inline std::string failure_of(const std::function<void()>& action) {
  try {
    action();
  } catch (const DosError& e) {
    return e.what();
  }
  return "no failure";
}

// One plain item holding every byte 0-255 that the field reader gives no
// meaning inside a plain item (all but CR, LF, Ctrl-Z and the comma), framed
// by "x" so that its blanks and tabs are inside.
inline std::string every_plain_byte() {
  std::string item = "x";
  for (int c = 0; c < 256; ++c) {
    if (c != '\r' && c != '\n' && c != 26 && c != ',') item.push_back(static_cast<char>(c));
  }
  item.push_back('x');
  return item;
}

}  // namespace dromlex
