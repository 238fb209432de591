#pragma once
// Copies and second names of host files that never leave a target half
// written: the new content is complete beside the target (an unnamed file,
// see replacement_file.h, or a name no DOS listing shows) before it takes
// the target's place in one step, so an existing target stays as it was
// when anything fails.

#include <string>

#include "dos/fs/temporary_names.h"

namespace dromlex {

// Copies the regular file `from` to `to`, which lies in the directory
// `to_dir`, keeping its permission bits and times. The bytes move inside the
// kernel (copy_file_range) where it can, else through a buffer, and are on
// the disk before the copy takes the name `to` (ReplacementFile::commit).
// Throws DosError with the host failure; nothing is left behind then.
void copy_host_file(const std::string& from, const std::string& to_dir, const std::string& to,
                    TemporaryNames& names);

// Gives the regular file `from` the second name `to` in `to_dir` (a hard
// link: no byte is copied), replacing an existing file `to` in one step.
// False, with nothing changed, when the host cannot link the two (another
// file system, one without hard links, a refusal of any kind): the caller
// copies instead. `to` must not already be a name of `from` (a rename
// between two names of one file does nothing, and the temporary name would
// stay).
bool link_host_file(const std::string& from, const std::string& to_dir, const std::string& to,
                    TemporaryNames& names);

}  // namespace dromlex
