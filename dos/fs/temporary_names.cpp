/*
 * Builds temporary names that carry the process id, and reads that id back to delete files whose
 * process is gone. fresh and maker_of must agree on the format, and a kind missing from kKinds is
 * never cleaned up.
 */
#include "dos/fs/temporary_names.h"

#include <dirent.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string_view>

#include "dos/fs/host_entry.h"

namespace dromlex {

namespace {

constexpr const char* kKinds[] = {".copy-", ".link-"};

// The process that made the temporary `name`, or 0 when it is none of ours.
pid_t maker_of(std::string_view name) {
  for (std::string_view kind : kKinds) {
    if (!name.starts_with(kind)) continue;
    // For ".copy-12-3" the rest is "12-3" with the dash at 2, which gives 12; ".copy-12" has no
    // second dash and gives 0.
    std::string_view rest = name.substr(kind.size());
    const std::size_t dash = rest.find('-');
    if (dash == 0 || dash == std::string_view::npos || dash + 1 == rest.size()) return 0;
    if (rest.find_first_not_of("0123456789-") != std::string_view::npos) return 0;
    if (rest.find('-', dash + 1) != std::string_view::npos) return 0;
    return static_cast<pid_t>(std::strtol(std::string(rest.substr(0, dash)).c_str(), nullptr, 10));
  }
  return 0;
}

// Only ESRCH proves the process gone; EPERM means it runs under another user.
bool is_gone(pid_t pid) { return pid > 0 && kill(pid, 0) != 0 && errno == ESRCH; }

}  // namespace

std::string TemporaryNames::fresh(const std::string& dir, const char* kind) {
  char name[64];
  std::snprintf(name, sizeof name, ".%s-%ld-%u", kind, static_cast<long>(getpid()), counter_++);
  return host_join(dir, name);
}

void TemporaryNames::remove_stale(const std::string& dir) {
  // Noted before the directory is opened, so a failed opendir is not tried again.
  if (!cleaned_.insert(dir).second) return;
  DIR* listing = opendir(dir.c_str());
  if (listing == nullptr) return;
  while (const dirent* entry = readdir(listing)) {
    if (entry->d_name[0] != '.') continue;
    if (is_gone(maker_of(entry->d_name))) unlinkat(dirfd(listing), entry->d_name, 0);
  }
  closedir(listing);
}

}  // namespace dromlex
