/*
 * Looks up terminal capabilities through ncurses and gives empty strings until a description has
 * been loaded.
 */
#include "dos/terminal/terminfo.h"

#include <curses.h>
#include <term.h>

namespace dromlex {

namespace {
bool loaded = false;
}

bool load_terminfo(int fd) {
  int error = 0;
  loaded = setupterm(nullptr, fd, &error) == OK;
  return loaded;
}

std::string terminfo_string(const char* name) {
  if (!loaded) return {};
  const char* value = tigetstr(const_cast<char*>(name));
  // Null means the capability is absent, -1 that the name is no string capability.
  if (value == nullptr || value == reinterpret_cast<const char*>(-1)) return {};
  return value;
}

}  // namespace dromlex
