#pragma once
// The file base printed in the FILES.BBS layout that BBS software and
// file-list tools read: one line per file, the name padded with blanks to
// 12 characters, one blank, the description byte for byte, CR LF.

#include <string>
#include <vector>

#include "filebase/file_base.h"

namespace dromlex {

// The FILES.BBS lines of `entries`, in their order.
std::string files_bbs_lines(const std::vector<FileEntry>& entries);

// The line that introduces an area when several are listed together:
// "; Area 12" and CR LF. It starts with ";", which no file name may, so
// readers of the layout take it as a comment.
std::string files_bbs_area_header(int area);

}  // namespace dromlex
