#pragma once
// The host directories that walks down the directory index found for DOS
// directories, kept so that the many lookups of names in one directory
// (a TIC, its file, the captures, the log) walk it once: an answer is
// given again only while the index's generation has not moved since it
// was found, so it is the answer a new walk would give.

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace dromlex {

class ResolvedDirectories {
 public:
  // A directory reached from a drive root: its host path and the host
  // spelling of each component on the way.
  struct Resolved {
    std::string host_dir;
    std::vector<std::string> host_names;
  };

  // What the first `count` of `components` (as typed) below the drive
  // root `root` resolved to, when that was found at `generation`; nullptr
  // otherwise. Answers found at another generation are dropped.
  const Resolved* find(const std::string& root, const std::vector<std::string>& components,
                       std::size_t count, std::uint64_t generation);
  // Keeps `resolved` as the answer for that directory, found by a walk
  // that started at `generation` (read before the walk: a change the walk
  // itself applied leaves the answer stale).
  const Resolved& remember(const std::string& root, const std::vector<std::string>& components,
                           std::size_t count, std::uint64_t generation, Resolved resolved);

 private:
  // Moves to `generation`, dropping every answer of another one.
  void enter(std::uint64_t generation);
  // The key of the directory in key_: the root, a NUL (which no host path
  // holds) and the components, each after a backslash (which no component
  // holds).
  const std::string& key_of(const std::string& root, const std::vector<std::string>& components,
                            std::size_t count);

  std::uint64_t generation_ = 0;
  std::string key_;  // reused: a lookup allocates nothing
  std::unordered_map<std::string, Resolved> resolved_;
};

}  // namespace dromlex
