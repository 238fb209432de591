/*
 * Splits a setting at its semicolons and turns each non-blank piece into a drive letter and
 * directory, stopping with an error at the first bad or repeated one.
 */
#include "dos/fs/dos_drives.h"

#include "common/dos_error.h"
#include "common/text_case.h"

namespace dromlex {

namespace {

DriveMapping parse_entry(std::string_view entry) {
  bool well_formed = entry.size() >= 3 && entry[1] == '=';
  // The null letter lies outside A to Z, so a badly shaped entry falls into the same error as a
  // wrong letter. "C=/" has the shortest form that passes.
  char letter = well_formed ? to_upper_ascii(entry.substr(0, 1))[0] : '\0';
  if (letter < 'A' || letter > 'Z') {
    throw DosError("DOS_DRIVES: \"" + std::string(entry) + "\" is no drive letter, \"=\" and directory");
  }
  return {letter, std::string(entry.substr(2))};
}

void add_mapping(std::vector<DriveMapping>& drives, DriveMapping mapping) {
  for (const DriveMapping& known : drives) {
    if (known.letter == mapping.letter) {
      throw DosError(std::string("DOS_DRIVES: drive ") + mapping.letter + " is mapped twice");
    }
  }
  drives.push_back(std::move(mapping));
}

}  // namespace

std::vector<DriveMapping> parse_dos_drives(std::string_view text) {
  std::vector<DriveMapping> drives;
  while (!text.empty()) {
    std::size_t end = text.find(';');
    std::string_view entry = text.substr(0, end);
    if (entry.find_first_not_of(' ') != std::string_view::npos) add_mapping(drives, parse_entry(entry));
    // The last entry may have no semicolon after it; the text is then emptied to end the loop.
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
  }
  if (drives.empty()) drives.push_back({'C', "/"});
  return drives;
}

}  // namespace dromlex
