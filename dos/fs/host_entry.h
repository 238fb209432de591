#pragma once
// Small facts about host paths that the DOS drives are built on.

#include <string>
#include <string_view>

#include "common/file_system.h"

namespace dromlex {

enum class HostKind { missing, regular, directory, other };

// What an entry of mode `mode` (from lstat) that is neither a regular file
// nor a directory is.
SpecialKind special_kind_of(unsigned mode);

// What `path` is. With `follow_links` a symbolic link counts as what it
// points to (missing when it points nowhere); without, it is `other`.
HostKind host_kind(const std::string& path, bool follow_links);

// `dir` + "/" + `name`, without doubling the "/" of the root.
std::string host_join(const std::string& dir, std::string_view name);

// `path` made absolute (against the working directory) and canonical
// (realpath) when it exists; otherwise absolute, trailing "/" dropped.
std::string canonical_host_path(const std::string& path);

// True when `root` is `path` or one of its parent directories; both
// without a trailing "/" (but for the root "/").
bool host_path_holds(const std::string& root, const std::string& path);

}  // namespace dromlex
