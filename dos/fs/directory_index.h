#pragma once
// The names of host directories that lookups have read, kept up to date
// through inotify, so that a lookup does not ask the host again what the run
// already knows: looking up a name that is not there (every new capture
// file, every file copied into an area) reads no large directory again, and
// on a path whose directories are all watched from a drive root down, a
// name is resolved without a single stat.
//
// Only local file systems whose changes inotify reports in full are
// indexed; elsewhere, or when the index cannot be kept (no inotify, a full
// event queue, a directory moved or replaced), the host is asked as if
// there were no index. What lies above a drive root is taken as it was when
// the root was given.

#include <sys/inotify.h>
#include <sys/types.h>

#include <map>
#include <set>
#include <string>
#include <cstdint>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "dos/fs/host_entry.h"

namespace dromlex {

// One index serves one program: main owns it and hands it to the DOS file
// system. Not for use from several threads.
class DirectoryIndex {
 public:
  DirectoryIndex();
  ~DirectoryIndex();
  DirectoryIndex(const DirectoryIndex&) = delete;
  DirectoryIndex& operator=(const DirectoryIndex&) = delete;

  // One spelling of a name in a watched directory (at most 12 characters,
  // kept in place: a large inbound holds tens of thousands), with what it
  // is once a lookup asked (`missing` until then).
  struct Spelling {
    char text[12] = {};
    std::uint8_t size = 0;
    mutable HostKind kind = HostKind::missing;
    explicit Spelling(std::string_view name);
    std::string_view name() const { return {text, size}; }
  };
  // Spellings hashed and compared without case: equal_range of a name
  // gives every spelling that folds to it.
  struct FoldedHash {
    std::size_t operator()(const Spelling& spelling) const;
  };
  struct FoldedEqual {
    bool operator()(const Spelling& a, const Spelling& b) const;
  };
  using Names = std::unordered_multiset<Spelling, FoldedHash, FoldedEqual>;

  // Applies what the host reports to have changed since the last read of
  // the event queue. Every answer below is as of the last refresh. The queue
  // is read unless it was read less than kFreshness ago and no change was
  // noted since: what another process changes within that moment is seen a
  // moment later, as if it had happened then.
  void refresh();
  // This process changed a directory, or handed a host path to code that
  // may change one through it before its next lookup: the next refresh
  // reads the queue.
  void note_change();
  static constexpr long kFreshnessNanoseconds = 1'000'000;

  // `dir` (canonical, an existing directory when given) is a drive root: a
  // directory trusted on its own, its own move or removal being seen.
  void add_root(const std::string& dir);

  // The names of `dir` when the index can answer for it without asking the
  // host whether `dir` is still the directory it watches: a root, or a
  // directory reached from a trusted one through a name it holds (not a
  // symbolic link), so that any move or removal on the way is reported.
  // Starts watching `dir` when that holds. nullptr otherwise.
  const Names* trusted_names(const std::string& dir);

  // The kind of the entry `name` (an exact host spelling listed by
  // trusted_names) in the trusted directory `dir`, symbolic links being
  // `other`: asked of the host (lstat) once, then kept until the name
  // changes.
  HostKind kind(const std::string& dir, const std::string& name);
  // The same for a spelling that trusted_names(dir) listed.
  static HostKind kind_of(const std::string& dir, const Spelling& spelling);

  // The host names in `dir` that equal `upper_name` without case (names of
  // at most 12 characters; any order), as a fresh readdir would give them.
  std::vector<std::string> folding_to(const std::string& dir, const std::string& upper_name);

  // Moves whenever a change is applied that could alter a walk down
  // trusted directories: an entry that is a directory added, removed or
  // moved; a name added where one folding to it is known, or removed where
  // another folding to it stays; a directory no longer watched. While it
  // stays, a walk that trusted_names and kind_of answered before, from a
  // root down through directories, gives the same directories again.
  std::uint64_t generation() const { return generation_; }

 private:
  struct Watched {
    std::string path;
    dev_t device = 0;
    ino_t inode = 0;
    bool trusted = false;
    Names names;
  };

  // The kept names of `dir`, brought up to date and checked against the
  // host (one stat); nullptr when it cannot be indexed.
  const Names* indexed(const std::string& dir);
  Watched* start_watching(const std::string& dir, dev_t device, ino_t inode, bool trusted);
  Watched* watched_at(const std::string& dir);
  // Whether `dir` is trustworthy when watched: a root, or a directory entry
  // (no link) of a trusted watched parent.
  bool reached_from_trusted(const std::string& dir);
  // Reads the event queue to its end and applies each event.
  void read_events();
  void apply(const ::inotify_event& event);
  // Stops watching `wd` and every watched directory below its path.
  void forget(int wd);
  void forget_all();

  int fd_;
  std::uint64_t generation_ = 0;
  bool changed_ = true;
  long long last_read_ = 0;  // CLOCK_MONOTONIC nanoseconds
  std::map<int, Watched> watched_;
  std::map<std::string, int> paths_;
  // The last directory watched_at found (lookups ask for one directory
  // many times in a row); cleared whenever a watched directory goes.
  Watched* last_watched_ = nullptr;
  std::set<std::string> roots_;
};

// DirectoryIndex::folding_to through `index`, or by reading `dir` afresh
// when there is none.
std::vector<std::string> host_names_folding_to(DirectoryIndex* index, const std::string& dir,
                                               const std::string& upper_name);

}  // namespace dromlex
