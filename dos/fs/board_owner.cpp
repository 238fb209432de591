/*
 * A process started as root gives up that identity here for the owner of a directory: it finds the
 * owner with stat, sets the groups and then the user, and answers with nothing on success or a
 * message on failure.
 */
#include "dos/fs/board_owner.h"

#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace dromlex {

namespace {

// The owner's supplementary groups (none when it has no passwd entry).
int set_owners_groups(uid_t uid, gid_t gid) {
  errno = 0;
  const passwd* owner = getpwuid(uid);
  if (owner) return initgroups(owner->pw_name, gid);
  return setgroups(0, nullptr);
}

}  // namespace

std::optional<std::string> take_board_owners_identity(const std::string& host_dir, const std::string& program) {
  if (geteuid() != 0) return std::nullopt;
  struct stat st{};
  if (stat(host_dir.c_str(), &st) != 0) {
    return program + ": run as root, but the board " + host_dir + " cannot be read (" + std::strerror(errno) + ")";
  }
  if (st.st_uid == 0) return std::nullopt;
  // The user id goes last, because changing groups needs the privilege it gives up. All three ids
  // are set, so the saved one offers no way back to root.
  if (set_owners_groups(st.st_uid, st.st_gid) != 0 || setresgid(st.st_gid, st.st_gid, st.st_gid) != 0 ||
      setresuid(st.st_uid, st.st_uid, st.st_uid) != 0) {
    return program + ": run as root on the board " + host_dir + " of user " + std::to_string(st.st_uid) +
           ", whose identity could not be taken (" + std::strerror(errno) +
           "); run it as that user, so that what it creates stays theirs";
  }
  return std::nullopt;
}

}  // namespace dromlex
