/*
 * Answers small questions about host paths with a stat call, realpath or plain string work, and
 * keeps nothing between calls, so an answer about the disk holds only for the moment it was asked.
 */
#include "dos/fs/host_entry.h"

#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <memory>

namespace dromlex {

HostKind host_kind(const std::string& path, bool follow_links) {
  struct stat st{};
  int rc = follow_links ? stat(path.c_str(), &st) : lstat(path.c_str(), &st);
  // Every failure of the call counts as missing, not only ENOENT: an entry below a directory that
  // may not be searched looks absent too.
  if (rc != 0) return HostKind::missing;
  if (S_ISREG(st.st_mode)) return HostKind::regular;
  if (S_ISDIR(st.st_mode)) return HostKind::directory;
  return HostKind::other;
}

std::string host_join(const std::string& dir, std::string_view name) {
  std::string path = dir;
  if (path.empty() || path.back() != '/') path += '/';
  path += name;
  return path;
}

std::string canonical_host_path(const std::string& path) {
  std::unique_ptr<char, decltype(&std::free)> real(realpath(path.c_str(), nullptr), &std::free);
  if (real) return real.get();
  std::string absolute = path;
  if (absolute.empty() || absolute.front() != '/') {
    char cwd[PATH_MAX];
    // An empty path becomes the working directory plus "/", which the loop below trims.
    absolute = host_join(getcwd(cwd, sizeof cwd) ? cwd : "/", path);
  }
  while (absolute.size() > 1 && absolute.back() == '/') absolute.pop_back();
  return absolute;
}

bool host_path_holds(const std::string& root, const std::string& path) {
  if (root == "/") return !path.empty() && path.front() == '/';
  // The second test wants a component boundary: "/a/b" is a prefix of "/a/bc", but the character
  // after it is "c", so it does not hold.
  return path.compare(0, root.size(), root) == 0 &&
         (path.size() == root.size() || path[root.size()] == '/');
}

SpecialKind special_kind_of(unsigned mode) {
  if (S_ISLNK(mode)) return SpecialKind::link;
  if (S_ISFIFO(mode)) return SpecialKind::fifo;
  if (S_ISSOCK(mode)) return SpecialKind::socket;
  return SpecialKind::device;
}

}  // namespace dromlex
