#pragma once
// The mark that tells a scratch directory from every other directory: a
// file inside it whose name is no DOS name, so that no DOS command sees,
// empties or copies it. Host paths; links are never followed.

#include <string>

#include "common/file_system.h"

namespace dromlex {

// The name of the mark inside a scratch directory.
inline constexpr const char* kScratchMarkName = ".dromlex-scratch";

// What the existing entry `path` of the host directory `parent` is to a
// claim (see FileSystem::claim_scratch_directory); an empty directory is
// marked. Throws DosError when the mark cannot be made.
ScratchClaim claim_host_directory(const std::string& parent, const std::string& path);

// Marks the directory `path`, just made. Throws DosError when it cannot.
void mark_host_directory(const std::string& path);

// True when `path` in `parent` is a marked directory itself, on the disk of
// `parent`.
bool is_host_scratch_directory(const std::string& parent, const std::string& path);

// Removes the mark from the directory `path` when nothing else is in it.
// True when it did, so that the directory can go.
bool remove_lone_mark(const std::string& path);

}  // namespace dromlex
