/*
 * Keeps the names of directories in memory and lets inotify events correct them, so that a lookup
 * without case becomes a hash search. A lookup through folding_to first brings the index up to
 * date, then takes the names from a trusted watch, else from a watch checked by one stat, else
 * from a fresh read. Trust starts at the roots and passes from parent to child, so losing a watch
 * also drops the watches below its path. watched_ (by watch descriptor) and paths_ (by path)
 * describe the same directories and must change together, with last_watched_ cleared whenever an
 * entry goes.
 */
#include "dos/fs/directory_index.h"

#include <dirent.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <map>
#include <unordered_map>


namespace dromlex {

namespace {

constexpr std::size_t kLongestDosName = 12;
constexpr std::size_t kMostIndexedDirectories = 64;
constexpr uint32_t kWatchedEvents = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO |
                                    IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR;

using Names = DirectoryIndex::Names;
using Spelling = DirectoryIndex::Spelling;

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

char folded(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

Names::iterator find_spelling(Names& names, std::string_view name) {
  // equal_range ignores case, so it yields "File.Zip" and "FILE.ZIP" alike; the exact comparison
  // picks the one that was meant.
  auto [first, last] = names.equal_range(Spelling(name));
  for (auto it = first; it != last; ++it) {
    if (it->name() == name) return it;
  }
  return names.end();
}

void add_name(Names& names, std::string_view name) {
  // Spelling cuts a name at 12 characters, so a longer one stored here would pass for its own
  // beginning.
  if (name.size() > kLongestDosName) return;
  auto known = find_spelling(names, name);
  if (known != names.end()) {
    known->kind = HostKind::missing;  // another entry now: ask again
    return;
  }
  names.emplace(name);
}

void remove_name(Names& names, std::string_view name) {
  if (name.size() > kLongestDosName) return;
  auto known = find_spelling(names, name);
  if (known != names.end()) names.erase(known);
}

// Whether `names` holds a spelling that folds to `name`: the spelling a
// lookup of it takes, or what that spelling is, may change with it.
bool folds_to_known(const Names& names, std::string_view name) {
  return name.size() <= kLongestDosName && names.count(Spelling(name)) != 0;
}

Names read_names(const std::string& dir) {
  Names names;
  if (DIR* stream = opendir(dir.c_str())) {
    while (const dirent* entry = readdir(stream)) add_name(names, entry->d_name);
    closedir(stream);
  }
  return names;
}

long long monotonic_nanoseconds() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<long long>(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

std::string parent_of(const std::string& dir) {
  std::size_t slash = dir.rfind('/');
  if (slash == std::string::npos) return "";
  return slash == 0 ? "/" : dir.substr(0, slash);
}

}  // namespace

DirectoryIndex::Spelling::Spelling(std::string_view name) {
  size = static_cast<std::uint8_t>(std::min(name.size(), sizeof text));
  name.copy(text, size);
}

std::size_t DirectoryIndex::FoldedHash::operator()(const Spelling& spelling) const {
  std::size_t hash = 14695981039346656037u;
  // Folding before mixing gives spellings that FoldedEqual calls equal the same hash, without
  // which equal_range would miss some of them.
  for (char c : spelling.name()) hash = (hash ^ static_cast<unsigned char>(folded(c))) * 1099511628211u;
  return hash;
}

bool DirectoryIndex::FoldedEqual::operator()(const Spelling& a, const Spelling& b) const {
  if (a.size != b.size) return false;
  for (std::size_t i = 0; i < a.size; ++i) {
    if (folded(a.text[i]) != folded(b.text[i])) return false;
  }
  return true;
}

// Without inotify fd_ stays -1, and folding_to then answers from fresh reads. Non-blocking reads
// let read_events stop at an empty queue instead of waiting.
DirectoryIndex::DirectoryIndex() : fd_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {}

DirectoryIndex::~DirectoryIndex() {
  if (fd_ >= 0) close(fd_);
}

void DirectoryIndex::add_root(const std::string& dir) { roots_.insert(dir); }

std::vector<std::string> DirectoryIndex::folding_to(const std::string& dir,
                                                    const std::string& upper_name) {
  refresh();
  const Names* names = trusted_names(dir);
  if (!names) names = indexed(dir);
  if (!names) return host_names_folding_to(nullptr, dir, upper_name);  // read afresh
  std::vector<std::string> spellings;
  if (upper_name.size() > kLongestDosName) return spellings;
  auto [first, last] = names->equal_range(Spelling(upper_name));
  for (auto it = first; it != last; ++it) spellings.emplace_back(it->name());
  return spellings;
}

// Does not read the event queue before it answers from a trusted watch: the caller has to refresh
// first, or the names are as old as the last read.
const Names* DirectoryIndex::trusted_names(const std::string& dir) {
  if (fd_ < 0) return nullptr;
  if (Watched* watched = watched_at(dir); watched && watched->trusted) return &watched->names;
  if (!reached_from_trusted(dir)) return nullptr;
  // Seen as a directory (no link) in a trusted parent, or a root: from now
  // on every move or removal of it, or of a directory above it up to the
  // root, is reported. An earlier, untrusted watch is checked once more.
  struct stat info {};
  if (stat(dir.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) return nullptr;
  if (Watched* watched = watched_at(dir)) {
    if (watched->device == info.st_dev && watched->inode == info.st_ino) {
      watched->trusted = true;
      return &watched->names;
    }
    forget(paths_.at(dir));
  }
  Watched* watched = start_watching(dir, info.st_dev, info.st_ino, true);
  return watched ? &watched->names : nullptr;
}

HostKind DirectoryIndex::kind(const std::string& dir, const std::string& name) {
  Watched* watched = watched_at(dir);
  if (!watched || !watched->trusted) return host_kind(host_join(dir, name), false);
  if (name.size() > kLongestDosName) return host_kind(host_join(dir, name), false);
  auto known = find_spelling(watched->names, name);
  if (known == watched->names.end()) return host_kind(host_join(dir, name), false);
  return kind_of(dir, *known);
}

HostKind DirectoryIndex::kind_of(const std::string& dir, const Spelling& spelling) {
  // `missing` doubles as "not asked yet", so a name that has vanished is asked about again each
  // time. The kind may change inside the set because hash and equality ignore it.
  if (spelling.kind == HostKind::missing) spelling.kind = host_kind(host_join(dir, spelling.name()), false);
  return spelling.kind;
}

bool DirectoryIndex::reached_from_trusted(const std::string& dir) {
  if (roots_.count(dir)) return true;
  std::string parent = parent_of(dir);
  if (parent.empty() || parent == dir) return false;
  Watched* above = watched_at(parent);
  if (!above || !above->trusted) return false;
  // The separator is skipped: below "/" the name in "/srv" starts at 1, below "/srv" the name in
  // "/srv/bbs" starts at 5.
  return kind(parent, dir.substr(parent.size() == 1 ? 1 : parent.size() + 1)) == HostKind::directory;
}

DirectoryIndex::Watched* DirectoryIndex::watched_at(const std::string& dir) {
  if (last_watched_ && last_watched_->path == dir) return last_watched_;
  auto path = paths_.find(dir);
  if (path == paths_.end()) return nullptr;
  auto watched = watched_.find(path->second);
  if (watched == watched_.end()) return nullptr;
  // A std::map keeps its elements in place when others are inserted, so the pointer holds until
  // this entry is erased.
  last_watched_ = &watched->second;
  return last_watched_;
}

const Names* DirectoryIndex::indexed(const std::string& dir) {
  if (fd_ < 0) return nullptr;
  struct stat info {};
  if (stat(dir.c_str(), &info) != 0) return nullptr;
  if (Watched* watched = watched_at(dir)) {
    if (watched->device == info.st_dev && watched->inode == info.st_ino) return &watched->names;
    forget(paths_.at(dir));
  }
  Watched* watched = start_watching(dir, info.st_dev, info.st_ino, false);
  return watched ? &watched->names : nullptr;
}

DirectoryIndex::Watched* DirectoryIndex::start_watching(const std::string& dir, dev_t device,
                                                        ino_t inode, bool trusted) {
  if (!is_local_file_system(dir)) return nullptr;
  if (watched_.size() >= kMostIndexedDirectories) {
    forget_all();
    // Trust came through the parents just forgotten; only a root keeps it.
    if (trusted && !roots_.count(dir)) return nullptr;
  }
  // Watch first, then read: what changes while the directory is read
  // arrives as events and is applied on top.
  int wd = inotify_add_watch(fd_, dir.c_str(), kWatchedEvents);
  if (wd >= 0 && watched_.count(wd)) {
    // The same directory, watched under another path: that path's names
    // and what was trusted through it go, and the watch starts afresh.
    forget(wd);
    // Events still queued for the removed watch carry its old descriptor, which watched_ no longer
    // holds, so apply skips them.
    wd = inotify_add_watch(fd_, dir.c_str(), kWatchedEvents);
  }
  if (wd < 0) return nullptr;
  Watched& watched = watched_[wd];
  watched.path = dir;
  watched.device = device;
  watched.inode = inode;
  watched.trusted = trusted;
  watched.names = read_names(dir);
  paths_[dir] = wd;
  // Names added during the read may be reported a second time, which add_name absorbs. An event
  // may also drop this very directory, so the result is looked up again and can be nullptr.
  read_events();
  return watched_at(dir);
}

void DirectoryIndex::note_change() { changed_ = true; }

void DirectoryIndex::refresh() {
  if (fd_ < 0) return;
  // With the queue read 0.4 ms ago and no change noted, the kept names stand and no read is made;
  // after 1 ms, or a noted change, the queue is read.
  if (!changed_ && monotonic_nanoseconds() - last_read_ < kFreshnessNanoseconds) return;
  read_events();
}

void DirectoryIndex::read_events() {
  last_read_ = monotonic_nanoseconds();
  changed_ = false;
  alignas(inotify_event) char buffer[16384];
  for (;;) {
    ssize_t got = read(fd_, buffer, sizeof buffer);
    if (got <= 0) return;
    for (char* at = buffer; at < buffer + got;) {
      const auto* event = reinterpret_cast<const inotify_event*>(at);
      // Records vary in length: event->len counts the name with its padding of null bytes, and is
      // 0 when the event concerns the watched directory itself.
      at += sizeof(inotify_event) + event->len;
      apply(*event);
    }
    // A read returns every queued event that fits: room left for the
    // longest one means the queue was empty.
    if (static_cast<std::size_t>(got) + sizeof(inotify_event) + NAME_MAX + 1 <= sizeof buffer) return;
  }
}

void DirectoryIndex::apply(const inotify_event& event) {
  // An overflow means events were lost, with no word of which directories they touched, so no kept
  // set can be believed.
  if (event.mask & IN_Q_OVERFLOW) return forget_all();
  auto watched = watched_.find(event.wd);
  if (watched == watched_.end()) return;
  if (event.mask & (IN_DELETE_SELF | IN_MOVE_SELF | IN_IGNORED)) return forget(event.wd);
  std::string_view name(event.name, event.len ? strnlen(event.name, event.len) : 0);
  Names& names = watched->second.names;
  bool walks_may_change = (event.mask & IN_ISDIR) != 0;
  if (event.mask & (IN_CREATE | IN_MOVED_TO)) {
    // Asked before the name is added, since it would otherwise find itself; the removal below asks
    // afterwards for the same reason. With "Foo.txt" known, a new file "FOO.TXT" moves the
    // generation, while a new file with no such twin does not.
    walks_may_change = walks_may_change || folds_to_known(names, name);
    add_name(names, name);
  }
  if (event.mask & (IN_DELETE | IN_MOVED_FROM)) {
    remove_name(names, name);
    walks_may_change = walks_may_change || folds_to_known(names, name);
  }
  if (walks_may_change) ++generation_;
  // A directory watched below this name is no longer known to be there.
  auto below = paths_.find(host_join(watched->second.path, name));
  if (below != paths_.end()) forget(below->second);
}

void DirectoryIndex::forget(int wd) {
  auto watched = watched_.find(wd);
  if (watched == watched_.end()) return;
  ++generation_;
  last_watched_ = nullptr;
  // Copied, because erasing the entry destroys the string still needed to find what lies below.
  const std::string path = watched->second.path;
  inotify_rm_watch(fd_, wd);
  watched_.erase(watched);
  paths_.erase(path);
  // The trailing slash keeps "/srv/bbs2" from counting as below "/srv/bbs".
  const std::string prefix = path == "/" ? "/" : path + "/";
  std::vector<int> below;
  // Sorted paths put everything below side by side. The descriptors are collected first, because
  // each forget erases from paths_ and would upset the iteration; one that an earlier call already
  // dropped returns at once.
  for (auto it = paths_.lower_bound(prefix);
       it != paths_.end() && it->first.compare(0, prefix.size(), prefix) == 0; ++it) {
    below.push_back(it->second);
  }
  for (int other : below) forget(other);
}

void DirectoryIndex::forget_all() {
  ++generation_;
  last_watched_ = nullptr;
  for (const auto& [wd, watched] : watched_) inotify_rm_watch(fd_, wd);
  watched_.clear();
  paths_.clear();
}

std::vector<std::string> host_names_folding_to(DirectoryIndex* index, const std::string& dir,
                                               const std::string& upper_name) {
  if (index) return index->folding_to(dir, upper_name);
  Names fresh = read_names(dir);
  std::vector<std::string> spellings;
  if (upper_name.size() > kLongestDosName) return spellings;
  auto [first, last] = fresh.equal_range(Spelling(upper_name));
  for (auto it = first; it != last; ++it) spellings.emplace_back(it->name());
  return spellings;
}

}  // namespace dromlex
