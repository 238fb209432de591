#include "dos/fs/directory_index.h"

#include <dirent.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <unordered_map>

#include "common/text_case.h"

namespace dromlex {

namespace {

constexpr std::size_t kLongestDosName = 12;
constexpr std::size_t kMostIndexedDirectories = 64;
constexpr uint32_t kWatchedEvents = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO |
                                    IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR;

using NamesByUpper = std::unordered_map<std::string, std::vector<std::string>>;

// File systems on which inotify sees every change (not network or FUSE
// ones, whose other clients change them unseen).
bool is_local_file_system(const std::string& dir) {
  struct statfs info {};
  if (statfs(dir.c_str(), &info) != 0) return false;
  switch (static_cast<unsigned long>(info.f_type)) {
    case 0xEF53:      // ext2, ext3, ext4
    case 0x58465342:  // xfs
    case 0x9123683E:  // btrfs
    case 0x01021994:  // tmpfs
    case 0x794C7630:  // overlayfs
    case 0xF2F52010:  // f2fs
      return true;
    default:
      return false;
  }
}

void add_name(NamesByUpper& names, std::string_view name) {
  if (name.size() > kLongestDosName) return;
  std::vector<std::string>& spellings = names[to_upper_ascii(name)];
  if (std::find(spellings.begin(), spellings.end(), name) == spellings.end()) {
    spellings.emplace_back(name);
  }
}

void remove_name(NamesByUpper& names, std::string_view name) {
  auto found = names.find(to_upper_ascii(name));
  if (found == names.end()) return;
  std::erase(found->second, std::string(name));
  if (found->second.empty()) names.erase(found);
}

NamesByUpper read_names(const std::string& dir) {
  NamesByUpper names;
  if (DIR* stream = opendir(dir.c_str())) {
    while (const dirent* entry = readdir(stream)) add_name(names, entry->d_name);
    closedir(stream);
  }
  return names;
}

}  // namespace

DirectoryIndex::DirectoryIndex() : fd_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {}

DirectoryIndex::~DirectoryIndex() {
  if (fd_ >= 0) close(fd_);
}

std::vector<std::string> DirectoryIndex::folding_to(const std::string& dir,
                                                    const std::string& upper_name) {
  const NamesByUpper* names = indexed(dir);
  if (!names) return host_names_folding_to(nullptr, dir, upper_name);  // read afresh
  auto found = names->find(upper_name);
  return found == names->end() ? std::vector<std::string>{} : found->second;
}

const DirectoryIndex::NamesByUpper* DirectoryIndex::indexed(const std::string& dir) {
  if (fd_ < 0) return nullptr;
  apply_events();
  struct stat info {};
  if (stat(dir.c_str(), &info) != 0) return nullptr;
  auto path = paths_.find(dir);
  if (path != paths_.end()) {
    auto watched = watched_.find(path->second);
    if (watched != watched_.end() && watched->second.device == info.st_dev &&
        watched->second.inode == info.st_ino) {
      return &watched->second.names;
    }
    forget(path->second);
  }
  return start_watching(dir, info.st_dev, info.st_ino);
}

const DirectoryIndex::NamesByUpper* DirectoryIndex::start_watching(const std::string& dir,
                                                                   dev_t device, ino_t inode) {
  if (!is_local_file_system(dir)) return nullptr;
  if (watched_.size() >= kMostIndexedDirectories) forget_all();
  // Watch first, then read: what changes while the directory is read
  // arrives as events and is applied on top.
  int wd = inotify_add_watch(fd_, dir.c_str(), kWatchedEvents);
  if (wd < 0) return nullptr;
  Watched& watched = watched_[wd];
  watched.device = device;
  watched.inode = inode;
  watched.names = read_names(dir);
  paths_[dir] = wd;
  apply_events();
  auto kept = watched_.find(wd);
  return kept == watched_.end() ? nullptr : &kept->second.names;
}

void DirectoryIndex::apply_events() {
  alignas(inotify_event) char buffer[16384];
  for (;;) {
    ssize_t got = read(fd_, buffer, sizeof buffer);
    if (got <= 0) return;
    for (char* at = buffer; at < buffer + got;) {
      const auto* event = reinterpret_cast<const inotify_event*>(at);
      at += sizeof(inotify_event) + event->len;
      if (event->mask & IN_Q_OVERFLOW) {
        forget_all();
        continue;
      }
      auto watched = watched_.find(event->wd);
      if (watched == watched_.end()) continue;
      if (event->mask & (IN_DELETE_SELF | IN_MOVE_SELF | IN_IGNORED)) {
        forget(event->wd);
        continue;
      }
      std::string_view name(event->name, event->len ? strnlen(event->name, event->len) : 0);
      if (event->mask & (IN_CREATE | IN_MOVED_TO)) add_name(watched->second.names, name);
      if (event->mask & (IN_DELETE | IN_MOVED_FROM)) remove_name(watched->second.names, name);
    }
  }
}

void DirectoryIndex::forget(int wd) {
  if (watched_.erase(wd)) inotify_rm_watch(fd_, wd);
  std::erase_if(paths_, [wd](const auto& path) { return path.second == wd; });
}

void DirectoryIndex::forget_all() {
  for (const auto& [wd, watched] : watched_) inotify_rm_watch(fd_, wd);
  watched_.clear();
  paths_.clear();
}

std::vector<std::string> host_names_folding_to(DirectoryIndex* index, const std::string& dir,
                                               const std::string& upper_name) {
  if (index) return index->folding_to(dir, upper_name);
  NamesByUpper fresh = read_names(dir);
  auto found = fresh.find(upper_name);
  return found == fresh.end() ? std::vector<std::string>{} : found->second;
}

}  // namespace dromlex
