#pragma once
// Renaming a host file without ever replacing what is at the new name.

#include <string>

namespace dromlex {

// Renames `from` to `to` unless an entry `to` exists. 0 on success, else
// errno (EEXIST when `to` exists). Where the file system cannot rename
// without replacing in one call (NFS and CIFS refuse the flag), the file
// gets the second name `to` (which a link never replaces) and then loses
// `from`: the same outcome, with a moment in which both names exist.
int rename_without_replacing(const std::string& from, const std::string& to);

// The second way alone: link `to`, then unlink `from`. 0 or errno; when the
// unlink fails, `to` is removed again.
int rename_by_link(const std::string& from, const std::string& to);

}  // namespace dromlex
