/*
 * Formats entries as FILES.BBS text, in the order given and without touching the descriptions.
 */
#include "filebase/files_bbs_listing.h"

namespace dromlex {

namespace {

constexpr std::size_t kNameColumn = 12;

}  // namespace

std::string files_bbs_lines(const std::vector<FileEntry>& entries) {
  std::string text;
  for (const FileEntry& entry : entries) {
    std::string name = entry.name;
    // Resizing unconditionally would cut a name longer than the column.
    if (name.size() < kNameColumn) name.resize(kNameColumn, ' ');
    text += name + " " + entry.description + "\r\n";
  }
  return text;
}

std::string files_bbs_area_header(int area) { return "; Area " + std::to_string(area) + "\r\n"; }

}  // namespace dromlex
