/*
 * Splits a DOS path into drive, root flag and components, and applies such components to a
 * directory list. Parsing leaves "." and ".." in place; append_components is the step that
 * resolves them.
 */
#include "dos/fs/dos_path.h"

#include <algorithm>

#include "common/text_case.h"
#include "dos/fs/dos_name.h"

namespace dromlex {

namespace {

bool is_letter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool is_separator(char c) { return c == '\\' || c == '/'; }

}  // namespace

DosPath parse_dos_path(std::string_view text) {
  DosPath path;
  if (text.size() >= 2 && text[1] == ':' && is_letter(text[0])) {
    path.drive = to_upper_ascii(text.substr(0, 1))[0];
    text.remove_prefix(2);
  }
  // Read after the drive is removed, so "C:\FD" counts as from the root.
  path.from_root = !text.empty() && is_separator(text.front());
  path.components.reserve(
      1 + static_cast<std::size_t>(std::count_if(text.begin(), text.end(), is_separator)));
  std::size_t start = 0;
  // `start` may equal the size: an empty text or a trailing separator gives one last empty
  // component, which is skipped.
  while (start <= text.size()) {
    std::size_t end = start;
    while (end < text.size() && !is_separator(text[end])) ++end;
    std::string component = drop_blanks_before_dot(text.substr(start, end - start));
    if (!component.empty()) path.components.push_back(std::move(component));
    start = end + 1;
  }
  return path;
}

void append_components(std::vector<std::string>& base, std::vector<std::string> components) {
  base.reserve(base.size() + components.size());
  for (std::string& component : components) {
    if (component == ".") continue;
    if (component == "..") {
      // From {"FD"}, the components "..", "..", "IN" lead to {"IN"}.
      if (!base.empty()) base.pop_back();
      continue;
    }
    base.push_back(std::move(component));
  }
}

}  // namespace dromlex
