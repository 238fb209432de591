#pragma once
// Test support for the area list editor: DROMLEX.CFG contents built from
// lines.

#include <initializer_list>
#include <string>
#include <string_view>

namespace dromlex {

// The lines, each ended by CR LF.
inline std::string crlf(std::initializer_list<std::string_view> lines) {
  std::string text;
  for (std::string_view line : lines) text.append(line).append("\r\n");
  return text;
}

// A settings part (no scanner, no NodeDiff, no external utility) whose
// uploaded_by_enabled is `uploader_switch`, and the separator line.
inline std::string settings_part(std::string_view uploader_switch) {
  return crlf({"1", "COPY", "NONE", uploader_switch, "Y", "N", "N", "C:\\ARC", "C:\\FD\\INBOUND", "N", "---"});
}

}  // namespace dromlex
