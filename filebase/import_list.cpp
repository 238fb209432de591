/*
 * Turns the text of an import list into entries in two steps: the text is cut into lines, then
 * each non-empty line into name and description. The lines are views into the caller's buffer; the
 * entries hold copies.
 */
#include "filebase/import_list.h"

#include "dos/fs/dos_name.h"

namespace dromlex {

namespace {

constexpr char kCtrlZ = 26;

// The lines of `contents` up to its Ctrl-Z, line ends removed.
std::vector<std::string_view> split_lines(std::string_view contents) {
  // Without a Ctrl-Z, find gives npos and the whole text is kept.
  contents = contents.substr(0, contents.find(kCtrlZ));
  std::vector<std::string_view> lines;
  while (!contents.empty()) {
    std::size_t end = contents.find('\n');
    std::string_view line = contents.substr(0, end);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    contents = end == std::string_view::npos ? std::string_view() : contents.substr(end + 1);
  }
  return lines;
}

ImportLine parse_line(std::string_view line, std::size_t number) {
  std::size_t blank = line.find(' ');
  ImportLine entry;
  entry.name = std::string(line.substr(0, blank));
  // Only the first blank separates; further ones belong to the description.
  if (blank != std::string_view::npos) entry.description = std::string(line.substr(blank + 1));
  if (!is_valid_dos_name(entry.name)) {
    throw ImportListError("line " + std::to_string(number) +
                          " of the import list does not "
                          "start with a valid file name");
  }
  return entry;
}

}  // namespace

std::vector<ImportLine> parse_import_list(std::string_view contents) {
  std::vector<ImportLine> entries;
  std::size_t number = 0;
  for (std::string_view line : split_lines(contents)) {
    // Empty lines count too, so the number in an error matches the line in the list.
    ++number;
    if (line.empty()) continue;
    entries.push_back(parse_line(line, number));
  }
  return entries;
}

}  // namespace dromlex
