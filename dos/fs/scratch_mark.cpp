/*
 * Tells scratch directories from others by a mark file inside them. claim_host_directory sorts an
 * existing entry by its type, then its disk, then its mark, and marks a directory without one only
 * when it is empty. No state is kept in memory: each call looks at the disk again.
 */
#include "dos/fs/scratch_mark.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "common/dos_error.h"
#include "dos/fs/host_entry.h"

namespace dromlex {
namespace {

// The names in the directory `path` other than "." and ".."; at most two
// are needed to tell whether the mark is alone. -1 when it cannot be read.
int count_entries(const std::string& path, bool& has_mark) {
  has_mark = false;
  // O_NOFOLLOW with O_DIRECTORY makes this fail for a link, so the entries counted are those of
  // `path` itself.
  int fd = open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return -1;
  DIR* dir = fdopendir(fd);
  if (dir == nullptr) {
    // fdopendir takes over `fd` only when it succeeds; from then on closedir closes it.
    close(fd);
    return -1;
  }
  int count = 0;
  while (const dirent* entry = readdir(dir)) {
    if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0) continue;
    if (std::strcmp(entry->d_name, kScratchMarkName) == 0) has_mark = true;
    ++count;
  }
  closedir(dir);
  return count;
}

bool is_marked(const std::string& path) {
  struct stat st {};
  return lstat(host_join(path, kScratchMarkName).c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// The directory `path` itself (no link), on the disk of `parent`.
bool is_own_directory(const std::string& parent, const std::string& path) {
  struct stat dir {}, up {};
  // lstat refuses a link at `path`, while stat lets `parent` be reached through one. A differing
  // st_dev, as at a mount point, is refused.
  return lstat(path.c_str(), &dir) == 0 && S_ISDIR(dir.st_mode) && stat(parent.c_str(), &up) == 0 &&
         up.st_dev == dir.st_dev;
}

}  // namespace

void mark_host_directory(const std::string& path) {
  // Without O_EXCL a mark that already exists is no failure.
  int fd = open(host_join(path, kScratchMarkName).c_str(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) throw DosError(describe_errno(errno));
  close(fd);
}

ScratchClaim claim_host_directory(const std::string& parent, const std::string& path) {
  struct stat st {};
  if (lstat(path.c_str(), &st) != 0) return ScratchClaim::link_in_the_way;  // gone meanwhile: nothing to take
  if (S_ISREG(st.st_mode)) return ScratchClaim::file_in_the_way;
  if (!S_ISDIR(st.st_mode)) return ScratchClaim::link_in_the_way;
  if (!is_own_directory(parent, path)) return ScratchClaim::directory_in_the_way;
  if (is_marked(path)) return ScratchClaim::ready;
  bool has_mark = false;
  // An unreadable directory gives -1 and is refused like a filled one; only a count of 0 leads to
  // the mark.
  if (count_entries(path, has_mark) != 0) return ScratchClaim::directory_in_the_way;
  mark_host_directory(path);
  return ScratchClaim::ready;
}

bool is_host_scratch_directory(const std::string& parent, const std::string& path) {
  return is_own_directory(parent, path) && is_marked(path);
}

bool remove_lone_mark(const std::string& path) {
  bool has_mark = false;
  if (count_entries(path, has_mark) != 1 || !has_mark) return false;
  return unlink(host_join(path, kScratchMarkName).c_str()) == 0;
}

}  // namespace dromlex
