#pragma once
// Finding DOS names on the host: the host directory a DOS path names, and
// the host spelling of a name inside a host directory, without case.
//
// With a directory index (owned by main) most answers need no host call:
// the index knows the names of the directories it watches, the walks down
// them are remembered while the index vouches for them (its generation), and
// so are the DOS paths as typed that led to them, read against the current
// drive and directories they were read against. Callers only say when this
// process may have changed something behind the index's back
// (note_change); nothing else about the index is theirs to keep in mind.
// Without an index every answer is the host's, asked afresh.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "dos/fs/directory_index.h"
#include "dos/fs/drive_map.h"
#include "dos/fs/host_entry.h"
#include "dos/fs/resolved_directories.h"

namespace dromlex {

// An entry of a host directory: its spelling and what it is (a symbolic
// link is `other`, not what it points to).
struct HostName {
  std::string name;
  HostKind kind;
};

// A DOS path taken apart into the existing host directory of all but its
// last component, and that component (blanks before the dot dropped, case
// as typed; empty for a drive root).
struct SplitPath {
  std::string host_dir;
  std::string name;
};

class IndexedLookup {
 public:
  // `drives` is the model the DOS paths are read against; `index` may be
  // null. Both must outlive this.
  IndexedLookup(const DriveMap& drives, DirectoryIndex* index);
  IndexedLookup(const IndexedLookup&) = delete;
  IndexedLookup& operator=(const IndexedLookup&) = delete;

  // The host path of the existing directory `dos_path` names (the whole
  // path read as a directory). nullopt when there is no such directory or
  // the drive is not mapped. Components that are no valid DOS names are
  // never reached.
  std::optional<std::string> directory(std::string_view dos_path);
  // The same directory as a drive's current directory would hold it: the
  // drive and the host spelling of each component below its root.
  struct DriveDirectory {
    char drive;
    std::vector<std::string> host_names;
  };
  std::optional<DriveDirectory> directory_on_drive(std::string_view dos_path);
  // `dos_path` split into its existing directory and its last component;
  // nullopt when that directory does not exist or the drive is invalid.
  std::optional<SplitPath> split(std::string_view dos_path);

  // The host spelling and kind of the valid DOS name `name` in the host
  // directory `dir`: the same spelling when it exists, else, of the ones
  // equal to it without case, the upper-case one, the lower-case one, then
  // the first in byte order. nullopt for a name that is no valid DOS name.
  std::optional<HostName> find(const std::string& dir, std::string_view name);
  // The host names in `dir` that equal `upper_name` without case.
  std::vector<std::string> folding_to(const std::string& dir, const std::string& upper_name);

  // This process changed a directory, or handed a host path to code that
  // may change one through it: the next lookup first learns what changed.
  void note_change();

 private:
  using Resolved = ResolvedDirectories::Resolved;
  using Reading = ResolvedDirectories::Reading;

  // What the directory index alone can say of a walk.
  enum class WalkAnswer { ask_the_host, no_directory, found };
  struct IndexedWalk {
    WalkAnswer answer;
    Resolved found;  // when found
  };
  struct RememberedWalk {
    WalkAnswer answer;
    const Resolved* found = nullptr;  // kept in resolved_, when found
  };

  std::optional<HostName> indexed_name(const std::string& dir, const DirectoryIndex::Names& names,
                                       std::string_view name, const std::string& wanted) const;
  // A walk answered by the index when it trusts every directory on the way.
  IndexedWalk walk_indexed(const std::string& root, const std::vector<std::string>& components,
                           std::size_t count) const;
  // The same, remembered in resolved_ while the index's generation stays.
  RememberedWalk walk_remembered(const std::string& root, const std::vector<std::string>& components,
                                 std::size_t count);
  // The host directory reached from `root` through the first `count`
  // components, each a directory (a symbolic link to one counts); nullopt
  // when one is missing. `host_names` gets the spellings when given;
  // `remembered` the answer as resolved_ keeps it when the index gave it.
  std::optional<std::string> walk(const std::string& root, const std::vector<std::string>& components,
                                  std::size_t count, std::vector<std::string>* host_names,
                                  const Resolved** remembered);
  // directory() and directory_on_drive(): the whole path read as a
  // directory, with the host spellings when `host_names` is given.
  std::optional<std::string> whole(std::string_view dos_path, char* drive,
                                   std::vector<std::string>* host_names);
  std::optional<std::string> walk_on_host(const std::string& root,
                                          const std::vector<std::string>& components,
                                          std::size_t count, std::vector<std::string>* host_names);
  // What `dos_path` so read named, when the index (brought up to date) and
  // the current drive and directories are as they were; nullptr otherwise.
  const ResolvedDirectories::TypedPath* remembered_typed(Reading reading, std::string_view dos_path);
  bool reads_the_same(const ResolvedDirectories::TypedPath& typed) const;
  void remember_typed(Reading reading, std::string_view dos_path, const DriveMap::Location& where,
                      const Resolved* remembered, std::string name);

  const DriveMap& drives_;
  DirectoryIndex* index_;
  ResolvedDirectories resolved_;
};

}  // namespace dromlex
