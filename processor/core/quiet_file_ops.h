#pragma once
// File operations whose failure the steps take as an answer rather than as
// an error: the "can it be opened for reading" test made before a file is
// named in a command, and the deletion of scratch and capture files that may
// already be gone.

#include <string_view>

#include "common/file_system.h"

namespace dromlex {

// True when `name` is a regular file that can be opened for reading (it is
// opened and closed again at once). Never throws: a missing file, a
// directory, a link, a device or a refused open all give false.
bool can_open_for_reading(FileSystem& fs, std::string_view name);

// True when `copy` is a regular file of the size and modification time of
// the regular file `source`, as a whole copy by COPY is (it keeps the
// time). A copy that failed, for a full disk, leaves no such file, and a
// file of that name from before does not pass for it.
bool is_whole_copy(FileSystem& fs, std::string_view source, std::string_view copy);

// Deletes `name` when it can; a file that is not there, or that cannot be
// deleted, is left as it is. Never throws.
void delete_quietly(FileSystem& fs, std::string_view name);

}  // namespace dromlex
