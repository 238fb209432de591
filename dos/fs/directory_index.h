#pragma once
// The names of host directories that a lookup without case has read, kept
// up to date through inotify, so that looking up a name that is not there
// (every new capture file, every file copied into an area) does not read a
// large directory again each time. Only local file systems whose changes
// inotify reports in full are indexed; elsewhere, or when the index cannot
// be kept (no inotify, a full event queue, the directory moved or
// replaced), the directory is simply read again.

#include <sys/types.h>

#include <map>
#include <string>
#include <unordered_map>
#include <vector>

namespace dromlex {

// One index serves one program: main owns it and hands it to the DOS file
// system. Not for use from several threads.
class DirectoryIndex {
 public:
  DirectoryIndex();
  ~DirectoryIndex();
  DirectoryIndex(const DirectoryIndex&) = delete;
  DirectoryIndex& operator=(const DirectoryIndex&) = delete;

  // The host names in `dir` that equal `upper_name` without case (names of
  // at most 12 characters; any order), as a fresh readdir would give them.
  std::vector<std::string> folding_to(const std::string& dir, const std::string& upper_name);

 private:
  using NamesByUpper = std::unordered_map<std::string, std::vector<std::string>>;
  struct Watched {
    dev_t device = 0;
    ino_t inode = 0;
    NamesByUpper names;
  };

  // The kept names of `dir`, brought up to date; nullptr when it cannot be
  // indexed.
  const NamesByUpper* indexed(const std::string& dir);
  const NamesByUpper* start_watching(const std::string& dir, dev_t device, ino_t inode);
  void apply_events();
  void forget(int wd);
  void forget_all();

  int fd_;
  std::map<int, Watched> watched_;
  std::map<std::string, int> paths_;
};

// DirectoryIndex::folding_to through `index`, or by reading `dir` afresh
// when there is none.
std::vector<std::string> host_names_folding_to(DirectoryIndex* index, const std::string& dir,
                                               const std::string& upper_name);

}  // namespace dromlex
