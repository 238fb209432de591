/*
 * Turns DOS paths into host directories by the cheapest way that can answer: first the path as
 * typed, remembered in resolved_, then a walk through the names the index trusts, then stat calls
 * on the host. directory(), directory_on_drive() and split() share that course:
 * remembered_typed(), on a miss walk(), then remember_typed(). The index is refreshed before
 * anything remembered is used, because what resolved_ keeps is looked up by the index's
 * generation. With a null index nothing is remembered and each lookup goes to the host.
 */
#include "dos/fs/indexed_lookup.h"

#include <algorithm>

#include "common/text_case.h"
#include "dos/fs/dos_name.h"

namespace dromlex {

IndexedLookup::IndexedLookup(const DriveMap& drives, DirectoryIndex* index)
    : drives_(drives), index_(index) {
  if (index_) {
    for (const std::string& root : drives_.roots()) index_->add_root(root);
  }
}

void IndexedLookup::note_change() {
  if (index_) index_->note_change();
}

std::vector<std::string> IndexedLookup::folding_to(const std::string& dir,
                                                   const std::string& upper_name) {
  return host_names_folding_to(index_, dir, upper_name);
}

std::optional<HostName> IndexedLookup::find(const std::string& dir, std::string_view name) {
  if (!is_valid_dos_name(name)) return std::nullopt;
  std::string wanted = to_upper_ascii(name);
  if (index_) index_->refresh();
  // A null answer means that the index cannot speak for this directory, not that it is empty, so
  // the search goes on with host calls.
  if (const DirectoryIndex::Names* names = index_ ? index_->trusted_names(dir) : nullptr) {
    return indexed_name(dir, *names, name, wanted);
  }
  // The spellings are tried in order of preference without repeats, to spare a stat: "Readme"
  // gives Readme, README, readme, while "README" gives only README, readme.
  std::vector<std::string> spellings{std::string(name)};
  for (std::string other : {wanted, to_lower_ascii(name)}) {
    if (std::find(spellings.begin(), spellings.end(), other) == spellings.end()) {
      spellings.push_back(std::move(other));
    }
  }
  for (const std::string& spelling : spellings) {
    // Links are not followed, so a symbolic link that points nowhere is still found, as `other`.
    HostKind kind = host_kind(host_join(dir, spelling), false);
    if (kind != HostKind::missing) return HostName{spelling, kind};
  }
  // Only other mixtures of case are left, such as "ReadMe" for a typed "README". No single stat
  // can find these, so the names of the directory have to be gone through.
  std::optional<std::string> found;
  for (const std::string& entry_name : folding_to(dir, wanted)) {
    if (!found || preferred_spelling(entry_name, *found, wanted)) found = entry_name;
  }
  if (!found) return std::nullopt;
  HostKind kind = host_kind(host_join(dir, *found), false);
  // The entry may have gone between the listing and this stat.
  if (kind == HostKind::missing) return std::nullopt;
  return HostName{*found, kind};
}

// Gives the choice that find() makes on the host, but from the index's names: the exact spelling
// wins at once, otherwise preferred_spelling() picks among the rest. `wanted` must be `name` in
// upper case.
std::optional<HostName> IndexedLookup::indexed_name(const std::string& dir,
                                                    const DirectoryIndex::Names& names,
                                                    std::string_view name,
                                                    const std::string& wanted) const {
  const DirectoryIndex::Spelling* found = nullptr;
  auto [first, last] = names.equal_range(DirectoryIndex::Spelling(wanted));
  for (auto it = first; it != last; ++it) {
    if (it->name() == name) {
      found = &*it;
      break;
    }
    if (!found || preferred_spelling(it->name(), found->name(), wanted)) found = &*it;
  }
  if (!found) return std::nullopt;
  // The kind is asked only for the chosen spelling. If that one turns out to be missing, the
  // answer is nullopt and no other spelling is tried.
  HostKind kind = DirectoryIndex::kind_of(dir, *found);
  if (kind == HostKind::missing) return std::nullopt;
  return HostName{std::string(found->name()), kind};
}

IndexedLookup::IndexedWalk IndexedLookup::walk_indexed(const std::string& root,
                                                       const std::vector<std::string>& components,
                                                       std::size_t count) const {
  const DirectoryIndex::Names* names = index_->trusted_names(root);
  if (!names) return {WalkAnswer::ask_the_host, {}};
  IndexedWalk walk{WalkAnswer::found, Resolved{root, {}}};
  // `dir` is a reference into the result, so each step down extends the host_dir that is returned.
  // `names` must move along with it, or the next component would be looked up in the parent.
  std::string& dir = walk.found.host_dir;
  for (std::size_t i = 0; i < count; ++i) {
    std::optional<HostName> entry;
    if (is_valid_dos_name(components[i])) {
      entry = indexed_name(dir, *names, components[i], to_upper_ascii(components[i]));
    }
    // This is a firm no: the index trusts the directory, so a name it lacks, or one that is a
    // regular file, needs no second opinion from the host.
    if (!entry || entry->kind == HostKind::regular) return {WalkAnswer::no_directory, {}};
    // A symbolic link on the way is followed by the host's own walk.
    if (entry->kind != HostKind::directory) return {WalkAnswer::ask_the_host, {}};
    dir = host_join(dir, entry->name);
    // The last directory must be trusted as well, although no name is looked up in it. With a
    // count of 0 the root alone is checked and returned.
    names = index_->trusted_names(dir);
    if (!names) return {WalkAnswer::ask_the_host, {}};
    walk.found.host_names.push_back(std::move(entry->name));
  }
  return walk;
}

IndexedLookup::RememberedWalk IndexedLookup::walk_remembered(
    const std::string& root, const std::vector<std::string>& components, std::size_t count) {
  // Read before the walk: what the walk itself applies makes it stale.
  std::uint64_t generation = index_->generation();
  // The pointer leads into resolved_, not to a copy, so callers copy what they hand out.
  if (const Resolved* known = resolved_.find(root, components, count, generation)) {
    return {WalkAnswer::found, known};
  }
  IndexedWalk walked = walk_indexed(root, components, count);
  // Only successful walks are remembered; a missing directory is worked out anew each time.
  if (walked.answer != WalkAnswer::found) return {walked.answer, nullptr};
  return {WalkAnswer::found,
          &resolved_.remember(root, components, count, generation, std::move(walked.found))};
}

std::optional<std::string> IndexedLookup::walk(const std::string& root,
                                               const std::vector<std::string>& components,
                                               std::size_t count,
                                               std::vector<std::string>* host_names,
                                               const Resolved** remembered) {
  if (index_) {
    // Every path lookup starts here: the index first learns what changed.
    index_->refresh();
    RememberedWalk known = walk_remembered(root, components, count);
    // The index's no is final. Only ask_the_host falls through to the host walk, and `remembered`
    // then stays as the caller set it.
    if (known.answer == WalkAnswer::no_directory) return std::nullopt;
    if (known.answer == WalkAnswer::found) {
      if (host_names) {
        host_names->insert(host_names->end(), known.found->host_names.begin(),
                           known.found->host_names.end());
      }
      if (remembered) *remembered = known.found;
      return known.found->host_dir;
    }
  }
  return walk_on_host(root, components, count, host_names);
}

std::optional<std::string> IndexedLookup::walk_on_host(const std::string& root,
                                                       const std::vector<std::string>& components,
                                                       std::size_t count,
                                                       std::vector<std::string>* host_names) {
  // With no components the loop below checks nothing, so the root itself has to be tested here.
  if (count == 0 && host_kind(root, true) != HostKind::directory) return std::nullopt;
  // Most paths are spelt as the host spells them (the current directory is
  // kept in the host's spelling): one stat of the whole path answers for
  // every component. Anything else takes the walk below.
  auto given = components.begin();
  // Each component must be a valid DOS name before the joined path is tried, since stat would
  // accept any host name and so reach entries that DOS names must not.
  if (count > 0 && std::all_of(given, given + static_cast<std::ptrdiff_t>(count),
                               [](const std::string& c) { return is_valid_dos_name(c); })) {
    std::string whole_path = root;
    for (std::size_t i = 0; i < count; ++i) whole_path = host_join(whole_path, components[i]);
    if (host_kind(whole_path, true) == HostKind::directory) {
      // This replaces the contents of `host_names`, whereas the loop below appends, so the vector
      // should come in empty. After a nullopt it may hold the components passed so far.
      if (host_names) host_names->assign(given, given + static_cast<std::ptrdiff_t>(count));
      return whole_path;
    }
  }
  std::string dir = root;
  for (std::size_t i = 0; i < count; ++i) {
    // The spelling as given is the one a lookup takes first: when it is a
    // directory, one stat answers both questions.
    std::string as_given = host_join(dir, components[i]);
    if (is_valid_dos_name(components[i]) && host_kind(as_given, true) == HostKind::directory) {
      dir = std::move(as_given);
      if (host_names) host_names->push_back(components[i]);
      continue;
    }
    // find() also puts the given spelling first. If "Docs" is a regular file and "DOCS" a
    // directory, a typed "Docs" finds the file and the walk ends with nullopt.
    std::optional<HostName> entry = find(dir, components[i]);
    if (!entry) return std::nullopt;
    dir = host_join(dir, entry->name);
    // find() reports a symbolic link as `other`; the second stat follows it, so a link to a
    // directory is passed through and a link to a file is not.
    if (entry->kind != HostKind::directory && host_kind(dir, true) != HostKind::directory) {
      return std::nullopt;
    }
    if (host_names) host_names->push_back(entry->name);
  }
  return dir;
}

std::optional<std::string> IndexedLookup::directory(std::string_view dos_path) {
  return whole(dos_path, nullptr, nullptr);
}

std::optional<IndexedLookup::DriveDirectory> IndexedLookup::directory_on_drive(
    std::string_view dos_path) {
  // The 'C' only fills the field: whole() sets the drive before it can succeed.
  DriveDirectory found{'C', {}};
  if (!whole(dos_path, &found.drive, &found.host_names)) return std::nullopt;
  return found;
}

std::optional<std::string> IndexedLookup::whole(std::string_view dos_path, char* drive,
                                                std::vector<std::string>* host_names) {
  if (const ResolvedDirectories::TypedPath* typed = remembered_typed(Reading::whole, dos_path)) {
    if (drive) *drive = typed->drive;
    if (host_names) *host_names = typed->directory->host_names;
    return typed->directory->host_dir;
  }
  std::optional<DriveMap::Location> where = drives_.locate(dos_path);
  if (!where) return std::nullopt;
  if (drive) *drive = where->drive;
  const Resolved* remembered = nullptr;
  std::optional<std::string> host_dir = walk(drives_.root(where->drive), where->components,
                                             where->components.size(), host_names, &remembered);
  // `remembered` is still null when the walk failed or the host answered it, and then this call
  // keeps nothing.
  remember_typed(Reading::whole, dos_path, *where, remembered, {});
  return host_dir;
}

std::optional<SplitPath> IndexedLookup::split(std::string_view dos_path) {
  if (const ResolvedDirectories::TypedPath* typed = remembered_typed(Reading::split, dos_path)) {
    return SplitPath{typed->directory->host_dir, typed->name};
  }
  std::optional<DriveMap::Location> where = drives_.locate(dos_path);
  if (!where) return std::nullopt;
  std::vector<std::string>& components = where->components;
  // The last component is left out of the walk and need not exist: A, B, C.TXT gives 2, so A and B
  // are walked and C.TXT becomes the name. The test for empty keeps the unsigned subtraction from
  // wrapping at a drive root.
  std::size_t directories = components.empty() ? 0 : components.size() - 1;
  const Resolved* remembered = nullptr;
  std::optional<std::string> host_dir =
      walk(drives_.root(where->drive), components, directories, nullptr, &remembered);
  if (!host_dir) return std::nullopt;
  // The name may be moved out only now, after walk() has read the components; remember_typed()
  // uses just the drive and the flags of `where`.
  std::string name = components.empty() ? std::string() : std::move(components.back());
  remember_typed(Reading::split, dos_path, *where, remembered, name);
  return SplitPath{std::move(*host_dir), std::move(name)};
}

const ResolvedDirectories::TypedPath* IndexedLookup::remembered_typed(Reading reading,
                                                                      std::string_view dos_path) {
  if (!index_) return nullptr;
  index_->refresh();  // as the walk would first
  // The generation is read after the refresh, which may have changed it. The reading is part of
  // the key because one text has two meanings: A\B as a whole is directory B, but split it is
  // directory A and the name B.
  const ResolvedDirectories::TypedPath* typed =
      resolved_.find_typed(reading, dos_path, index_->generation());
  return typed && reads_the_same(*typed) ? typed : nullptr;
}

// A remembered path may depend on more than the disk. One read on the current drive holds while
// that drive stays current, and one read from a current directory while that directory is
// unchanged: X typed in A means A\X, so after a change to B the comparison fails and the path is
// located again.
bool IndexedLookup::reads_the_same(const ResolvedDirectories::TypedPath& typed) const {
  if (typed.on_current_drive && typed.drive != drives_.current_drive()) return false;
  return !typed.current_directory || *typed.current_directory == drives_.current(typed.drive);
}

void IndexedLookup::remember_typed(Reading reading, std::string_view dos_path,
                                   const DriveMap::Location& where, const Resolved* remembered,
                                   std::string name) {
  // Without an answer kept in resolved_ there is nothing to point to, and no generation that would
  // tell when the path goes stale.
  if (!remembered) return;
  // Left empty for a path that did not start from a current directory, which reads_the_same()
  // takes as no condition.
  std::optional<std::vector<std::string>> current_directory;
  if (where.from_current_directory) current_directory = drives_.current(where.drive);
  resolved_.remember_typed(reading, dos_path,
                           {remembered, std::move(name), where.drive, where.on_current_drive,
                            std::move(current_directory)});
}

}  // namespace dromlex
