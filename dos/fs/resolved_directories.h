#pragma once
// The host directories that walks down the directory index found for DOS
// directories, kept so that the many lookups of names in one directory
// (a TIC, its file, the captures, the log) walk it once: an answer is
// given again only while the index's generation has not moved since it
// was found, so it is the answer a new walk would give. With them, the
// DOS paths as typed that led to them, so that a path asked again (the
// log, a file looked at several times) is not even read again.

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace dromlex {

class ResolvedDirectories {
 public:
  ResolvedDirectories() = default;
  // Typed paths point into resolved_: moved along with it, never copied.
  ResolvedDirectories(const ResolvedDirectories&) = delete;
  ResolvedDirectories& operator=(const ResolvedDirectories&) = delete;
  ResolvedDirectories(ResolvedDirectories&&) = default;
  ResolvedDirectories& operator=(ResolvedDirectories&&) = default;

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

  // How a DOS path as typed was read: split into the directory of all but
  // its last component and that component, or whole, as a directory.
  enum class Reading { split, whole };
  // What a DOS path as typed named: a directory remembered here on
  // `drive`, and the last component of a split path (empty when whole).
  // With what the path was read against: whether `drive` was the current
  // drive (the path names none), and that drive's current directory (host
  // spellings) when the path does not start at the root.
  struct TypedPath {
    const Resolved* directory;
    std::string name;
    char drive;
    bool on_current_drive;
    std::optional<std::vector<std::string>> current_directory;
  };
  // What `text` named when it was remembered so read at `generation`;
  // nullptr otherwise. Whether it would be read the same against the
  // current drive and directories now is the caller's to check. Drops, as
  // find does, what was found at another generation.
  const TypedPath* find_typed(Reading reading, std::string_view text, std::uint64_t generation);
  // Keeps what `text` named; `typed.directory` was just given by find or
  // remember, at the generation this is at.
  void remember_typed(Reading reading, std::string_view text, TypedPath typed);

 private:
  // Moves to `generation`, dropping every answer of another one.
  void enter(std::uint64_t generation);
  // The key of the directory in key_: the root, a NUL (which no host path
  // holds) and the components, each after a backslash (which no component
  // holds).
  const std::string& key_of(const std::string& root, const std::vector<std::string>& components,
                            std::size_t count);

  // Heterogeneous lookup: a typed path is found by its string_view.
  struct TextHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
  };

  std::uint64_t generation_ = 0;
  std::string key_;  // reused: a lookup allocates nothing
  std::unordered_map<std::string, Resolved> resolved_;
  // Point into resolved_ (whose elements stay in place): cleared with it.
  // One map for each Reading.
  using TypedPaths = std::unordered_map<std::string, TypedPath, TextHash, std::equal_to<>>;
  std::array<TypedPaths, 2> typed_;
  // Empties typed_.
  void forget_typed();
};

}  // namespace dromlex
