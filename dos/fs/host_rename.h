#pragma once
// Renaming a host file without ever replacing what is at the new name.

#include <string>

namespace dromlex {

// The host's rename that cannot replace, in one call: renameat2 with
// RENAME_NOREPLACE. 0 on success, else errno (EINVAL where the file system
// does not know the flag, as NFS and CIFS do not).
int rename_noreplace_call(const char* from, const char* to);

// A call that does what rename_noreplace_call does: the host's, or in a
// test one that answers as such a file system would.
using NoReplaceRenameCall = int (*)(const char* from, const char* to);

// Renames `from` to `to` unless an entry `to` exists. 0 on success, else
// errno (EEXIST when `to` exists). Where the file system cannot rename
// without replacing in one call (`call` gives EINVAL or ENOSYS), the file
// gets the second name `to` (which a link never replaces) and then loses
// `from`: the same outcome, with a moment in which both names exist. A `to`
// that already is a second name of `from` (such a rename, stopped between
// its two steps) is no obstacle: the rename is finished.
int rename_without_replacing(const std::string& from, const std::string& to,
                             NoReplaceRenameCall call = rename_noreplace_call);

// The second way alone: link `to`, then unlink `from`. 0 or errno; when the
// unlink fails, `to` is removed again. A `to` that already is a second name
// of `from` is no obstacle.
int rename_by_link(const std::string& from, const std::string& to);

}  // namespace dromlex
