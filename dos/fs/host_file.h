#pragma once
// The readers and writers of host files behind the file seam: plain
// descriptors, and the writer of a replacement that takes the old file's
// place only when it is complete.

#include <memory>
#include <string>

#include "common/file_system.h"
#include "dos/fs/temporary_names.h"

namespace dromlex {

// Opens the host file `path` for reading; a symbolic link is refused.
// Throws DosError with the host's failure.
std::unique_ptr<FileReader> open_host_reader(const std::string& path);

// Opens the host file `path` for writing (created or emptied) or, with
// `append`, for appending. Throws DosError: kPathNotFound when its
// directory is missing, else the host's failure.
std::unique_ptr<FileWriter> open_host_writer(const std::string& path, bool append);

// A writer into a new temporary file in the host directory `dir` (a name no
// DOS listing shows) that close() renames to `target`, after giving it the
// permissions and modification time of `keep` when given. Throws DosError
// with the host's failure.
std::unique_ptr<FileWriter> open_host_replacement(const std::string& dir, const std::string& target,
                                                  const EntryStatus* keep, TemporaryNames& names);

// A writer into a new file in the host directory `dir` that no DOS listing
// shows, which close() names `target` unless an entry of that name exists
// by then (kAccessDenied; the file is gone). Throws DosError with the
// host's failure.
std::unique_ptr<FileWriter> open_host_creation(const std::string& dir, const std::string& target,
                                               TemporaryNames& names);

}  // namespace dromlex
