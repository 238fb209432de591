#include "dos/fs/dos_file_system.h"

#include <dirent.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>

#include "common/dos_error.h"
#include "dos/fs/directory_index.h"
#include "common/text_case.h"
#include "dos/fs/dos_drives.h"
#include "dos/fs/dos_name.h"
#include "dos/fs/dos_path.h"
#include "dos/fs/host_entry.h"

namespace dromlex {

namespace {

char upper_letter(char letter) { return to_upper_ascii(std::string_view(&letter, 1))[0]; }

// "C:\FD\IN": the drive, a backslash and the components in upper case.
std::string dos_form(char drive, const std::vector<std::string>& components) {
  std::string text{drive, ':'};
  for (std::size_t i = 0; i < components.size(); ++i) text += "\\" + to_upper_ascii(components[i]);
  if (components.empty()) text += '\\';
  return text;
}

// Which of several host spellings of one DOS name (upper case) lookups
// take: the upper-case spelling, then the lower-case one, then the first
// in byte order.
bool preferred_spelling(std::string_view a, std::string_view b, std::string_view dos_name) {
  auto rank = [&](std::string_view spelling) {
    if (spelling == dos_name) return 0;
    return spelling == to_lower_ascii(dos_name) ? 1 : 2;
  };
  int rank_a = rank(a);
  int rank_b = rank(b);
  return rank_a != rank_b ? rank_a < rank_b : a < b;
}

}  // namespace

std::optional<DosFileSystem::HostName> DosFileSystem::find_host_name(const std::string& dir,
                                                                     std::string_view name) const {
  if (!is_valid_dos_name(name)) return std::nullopt;
  std::string wanted = to_upper_ascii(name);
  if (index_) index_->refresh();
  if (const DirectoryIndex::Names* names = index_ ? index_->trusted_names(dir) : nullptr) {
    return indexed_host_name(dir, *names, name, wanted);
  }
  std::vector<std::string> spellings{std::string(name)};
  for (std::string other : {wanted, to_lower_ascii(name)}) {
    if (std::find(spellings.begin(), spellings.end(), other) == spellings.end()) {
      spellings.push_back(std::move(other));
    }
  }
  for (const std::string& spelling : spellings) {
    HostKind kind = host_kind(host_join(dir, spelling), false);
    if (kind != HostKind::missing) return HostName{spelling, kind};
  }
  std::optional<std::string> found;
  for (const std::string& entry_name : host_names_folding_to(dir, wanted)) {
    if (!found || preferred_spelling(entry_name, *found, wanted)) found = entry_name;
  }
  if (!found) return std::nullopt;
  HostKind kind = host_kind(host_join(dir, *found), false);
  if (kind == HostKind::missing) return std::nullopt;
  return HostName{*found, kind};
}

std::optional<DosFileSystem::HostName> DosFileSystem::indexed_host_name(
    const std::string& dir, const DirectoryIndex::Names& names, std::string_view name,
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
  HostKind kind = DirectoryIndex::kind_of(dir, *found);
  if (kind == HostKind::missing) return std::nullopt;
  return HostName{std::string(found->name()), kind};
}

std::optional<std::optional<ResolvedDirectories::Resolved>> DosFileSystem::walk_indexed(
    const std::string& root, const std::vector<std::string>& components, std::size_t count) const {
  const DirectoryIndex::Names* names = index_->trusted_names(root);
  if (!names) return std::nullopt;
  ResolvedDirectories::Resolved resolved{root, {}};
  std::string& dir = resolved.host_dir;
  for (std::size_t i = 0; i < count; ++i) {
    std::optional<HostName> entry;
    if (is_valid_dos_name(components[i])) {
      entry = indexed_host_name(dir, *names, components[i], to_upper_ascii(components[i]));
    }
    if (!entry || entry->kind == HostKind::regular) {
      return std::optional<ResolvedDirectories::Resolved>();
    }
    // A symbolic link on the way is followed by the host's own walk.
    if (entry->kind != HostKind::directory) return std::nullopt;
    dir = host_join(dir, entry->name);
    names = index_->trusted_names(dir);
    if (!names) return std::nullopt;
    resolved.host_names.push_back(std::move(entry->name));
  }
  return resolved;
}

std::optional<const ResolvedDirectories::Resolved*> DosFileSystem::walk_remembered(
    const std::string& root, const std::vector<std::string>& components, std::size_t count) const {
  // Read before the walk: what the walk itself applies makes it stale.
  std::uint64_t generation = index_->generation();
  if (const ResolvedDirectories::Resolved* known = resolved_.find(root, components, count, generation)) {
    return known;
  }
  std::optional<std::optional<ResolvedDirectories::Resolved>> walked =
      walk_indexed(root, components, count);
  if (!walked) return std::nullopt;
  if (!*walked) return nullptr;
  return &resolved_.remember(root, components, count, generation, std::move(**walked));
}

// The host directory reached from `root` through the first `count`
// components, each a directory (a symbolic link to one counts); the host
// spellings are appended to `host_names` when given. nullopt when one is
// missing or no directory. `remembered`, when given, is set to the answer
// as resolved_ keeps it when the directory index gave it.
std::optional<std::string> DosFileSystem::walk_directories(
    const std::string& root, const std::vector<std::string>& components, std::size_t count,
    std::vector<std::string>* host_names, const ResolvedDirectories::Resolved** remembered) const {
  if (index_) {
    // Every path lookup starts here: the index first learns what changed.
    index_->refresh();
    if (std::optional<const ResolvedDirectories::Resolved*> known =
            walk_remembered(root, components, count)) {
      if (!*known) return std::nullopt;
      const ResolvedDirectories::Resolved& found = **known;
      if (host_names) {
        host_names->insert(host_names->end(), found.host_names.begin(), found.host_names.end());
      }
      if (remembered) *remembered = &found;
      return found.host_dir;
    }
  }
  if (count == 0 && host_kind(root, true) != HostKind::directory) return std::nullopt;
  // Most paths are spelt as the host spells them (the current directory is
  // kept in the host's spelling): one stat of the whole path answers for
  // every component. Anything else takes the walk below.
  auto given = components.begin();
  if (count > 0 && std::all_of(given, given + static_cast<std::ptrdiff_t>(count),
                               [](const std::string& c) { return is_valid_dos_name(c); })) {
    std::string whole = root;
    for (std::size_t i = 0; i < count; ++i) whole = host_join(whole, components[i]);
    if (host_kind(whole, true) == HostKind::directory) {
      if (host_names) host_names->assign(given, given + static_cast<std::ptrdiff_t>(count));
      return whole;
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
    std::optional<HostName> entry = find_host_name(dir, components[i]);
    if (!entry) return std::nullopt;
    dir = host_join(dir, entry->name);
    if (entry->kind != HostKind::directory && host_kind(dir, true) != HostKind::directory) {
      return std::nullopt;
    }
    if (host_names) host_names->push_back(entry->name);
  }
  return dir;
}

// The host path of the regular file `name` in `dir` (a link to one is not).
std::optional<std::string> DosFileSystem::regular_file(const std::string& dir,
                                                       std::string_view name) const {
  std::optional<HostName> entry = find_host_name(dir, name);
  if (!entry || entry->kind != HostKind::regular) return std::nullopt;
  return host_join(dir, entry->name);
}

namespace {

// The components of `rest` ("/fd/in" or "") when each is a valid DOS name.
std::optional<std::vector<std::string>> dos_components_of_host(std::string_view rest) {
  std::vector<std::string> components;
  while (!rest.empty()) {
    std::size_t end = rest.find('/');
    std::string_view component = rest.substr(0, end);
    if (!component.empty()) {
      if (!is_valid_dos_name(component)) return std::nullopt;
      components.emplace_back(component);
    }
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
  }
  return components;
}

}  // namespace

DosFileSystem::DosFileSystem(std::string_view drives, DirectoryIndex* index) : index_(index) {
  std::vector<DriveMapping> mappings = parse_dos_drives(drives);
  for (const DriveMapping& mapping : mappings) {
    drives_[mapping.letter] = Drive{canonical_host_path(mapping.host_dir), {}};
    if (index_) index_->add_root(drives_[mapping.letter].root);
  }
  current_drive_ = mappings.front().letter;
}

DosFileSystem DosFileSystem::from_environment(DirectoryIndex* index) {
  const char* drives = std::getenv("DOS_DRIVES");
  DosFileSystem file_system(drives ? drives : "", index);
  char cwd[PATH_MAX];
  if (!getcwd(cwd, sizeof cwd)) throw DosError("The working directory cannot be read");
  if (!file_system.set_current_from_host(cwd)) {
    throw DosError(std::string("The working directory ") + cwd +
                   " lies on no drive of DOS_DRIVES, or below a name that is no DOS name");
  }
  return file_system;
}

bool DosFileSystem::set_current_from_host(const std::string& host_dir) {
  std::optional<Location> where = locate_host(canonical_host_path(host_dir));
  if (!where) return false;
  drives_.at(where->drive).current = std::move(where->components);
  current_drive_ = where->drive;
  return true;
}

bool DosFileSystem::has_drive(char drive) const { return drives_.count(upper_letter(drive)) != 0; }

char DosFileSystem::current_drive() const { return current_drive_; }

std::string DosFileSystem::current_directory() const { return current_directory(current_drive_); }

std::string DosFileSystem::current_directory(char letter) const {
  return dos_form(upper_letter(letter), drive(letter).current);
}

std::string DosFileSystem::host_current_directory() const {
  HandOut handout(*this);
  const Drive& current = drive(current_drive_);
  std::string path = current.root;
  for (const std::string& name : current.current) path = host_join(path, name);
  return path;
}

void DosFileSystem::set_current_drive(char letter) {
  drive(letter);
  current_drive_ = upper_letter(letter);
}

std::string DosFileSystem::absolute(std::string_view dos_path) const {
  std::optional<Location> where = locate(dos_path);
  if (!where) throw DosError(kInvalidDrive);
  return dos_form(where->drive, where->components);
}

std::optional<std::string> DosFileSystem::host_directory(std::string_view dos_path) const {
  HandOut handout(*this);
  if (const ResolvedDirectories::TypedPath* typed = remembered_typed(Reading::whole, dos_path)) {
    return typed->directory->host_dir;
  }
  std::optional<Location> where = locate(dos_path);
  if (!where) return std::nullopt;
  const ResolvedDirectories::Resolved* remembered = nullptr;
  std::optional<std::string> host_dir = walk_directories(
      drives_.at(where->drive).root, where->components, where->components.size(), nullptr, &remembered);
  remember_typed(Reading::whole, dos_path, *where, remembered, {});
  return host_dir;
}

std::optional<std::string> DosFileSystem::host_file(std::string_view dos_path) const {
  HandOut handout(*this);
  std::optional<Split> parts = split(dos_path);
  if (!parts) return std::nullopt;
  write_out(parts->host_dir, parts->name);
  return regular_file(parts->host_dir, parts->name);
}

std::optional<DosFileSystem::Split> DosFileSystem::split(std::string_view dos_path) const {
  HandOut handout(*this);
  if (const ResolvedDirectories::TypedPath* typed = remembered_typed(Reading::split, dos_path)) {
    return Split{typed->directory->host_dir, typed->name};
  }
  std::optional<Location> where = locate(dos_path);
  if (!where) return std::nullopt;
  std::vector<std::string>& components = where->components;
  std::size_t directories = components.empty() ? 0 : components.size() - 1;
  const ResolvedDirectories::Resolved* remembered = nullptr;
  std::optional<std::string> host_dir = walk_directories(drives_.at(where->drive).root, components,
                                                         directories, nullptr, &remembered);
  if (!host_dir) return std::nullopt;
  std::string name = components.empty() ? std::string() : std::move(components.back());
  remember_typed(Reading::split, dos_path, *where, remembered, name);
  return Split{std::move(*host_dir), std::move(name)};
}

const ResolvedDirectories::TypedPath* DosFileSystem::remembered_typed(Reading reading,
                                                                      std::string_view dos_path) const {
  if (!index_) return nullptr;
  index_->refresh();  // as the walk would first
  const ResolvedDirectories::TypedPath* typed =
      resolved_.find_typed(reading, dos_path, index_->generation());
  return typed && reads_the_same(*typed) ? typed : nullptr;
}

bool DosFileSystem::reads_the_same(const ResolvedDirectories::TypedPath& typed) const {
  if (typed.on_current_drive && typed.drive != current_drive_) return false;
  return !typed.current_directory || *typed.current_directory == drives_.at(typed.drive).current;
}

void DosFileSystem::remember_typed(Reading reading, std::string_view dos_path, const Location& where,
                                   const ResolvedDirectories::Resolved* remembered,
                                   std::string name) const {
  if (!remembered) return;
  std::optional<std::vector<std::string>> current_directory;
  if (where.from_current_directory) current_directory = drives_.at(where.drive).current;
  resolved_.remember_typed(reading, dos_path,
                           {remembered, std::move(name), where.drive, where.on_current_drive,
                            std::move(current_directory)});
}

std::optional<std::string> DosFileSystem::find_entry(const std::string& host_dir,
                                                     std::string_view name) const {
  HandOut handout(*this);
  write_out(host_dir, name);
  std::optional<HostName> entry = find_host_name(host_dir, name);
  if (!entry) return std::nullopt;
  return host_join(host_dir, entry->name);
}

std::vector<DosFileSystem::Entry> DosFileSystem::list(const std::string& host_dir,
                                                      std::string_view pattern) const {
  HandOut handout(*this);
  // Several host names may fold to one DOS name; the one a lookup of that
  // name finds is the one listed.
  std::map<std::string, std::string> host_names;  // DOS name -> host name
  std::string plain_name = drop_blanks_before_dot(pattern);
  if (is_valid_dos_name(plain_name)) {
    // No wildcard: at most the one entry a lookup finds, without reading
    // the whole directory (DIR and COPY of one file in a large inbound).
    if (std::optional<HostName> entry = find_host_name(host_dir, plain_name)) {
      host_names.emplace(to_upper_ascii(entry->name), entry->name);
    }
  } else if (DIR* stream = opendir(host_dir.c_str())) {
    std::string fcb_pattern = to_fcb_form(pattern);
    while (const dirent* entry = readdir(stream)) {
      std::string_view host_name = entry->d_name;
      if (!is_valid_dos_name(host_name)) continue;
      if (!matches_fcb_pattern(to_fcb_form(host_name), fcb_pattern)) continue;
      std::string name = to_upper_ascii(host_name);
      auto [known, added] = host_names.try_emplace(name, host_name);
      if (!added && preferred_spelling(host_name, known->second, name)) known->second = host_name;
    }
    closedir(stream);
  }
  if (const auto* held = held_->in_directory(host_dir)) {
    std::string fcb_pattern = to_fcb_form(pattern);
    std::vector<std::string> matching;
    for (const auto& [name, file] : *held) {
      if (matches_fcb_pattern(to_fcb_form(name), fcb_pattern)) matching.push_back(name);
    }
    for (const std::string& name : matching) {
      if (inside_ == 0) {
        // Host paths leave: the file goes to the disk and is listed there.
        write_out(host_dir, name);
        host_names.emplace(name, name);
      } else {
        host_names.erase(name);
      }
    }
  }
  std::vector<Entry> entries;
  for (const auto& [name, host_name] : host_names) {
    Entry entry{name, host_join(host_dir, host_name)};
    struct stat st{};
    if (lstat(entry.host_path.c_str(), &st) != 0) continue;
    if (!S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode)) continue;
    entry.is_directory = S_ISDIR(st.st_mode);
    entry.size = entry.is_directory ? 0 : static_cast<std::uint64_t>(st.st_size);
    entry.modified = st.st_mtime;
    entries.push_back(std::move(entry));
  }
  if (const auto* held = inside_ != 0 ? held_->in_directory(host_dir) : nullptr) {
    std::string fcb_pattern = to_fcb_form(pattern);
    for (const auto& [name, file] : *held) {
      if (!matches_fcb_pattern(to_fcb_form(name), fcb_pattern)) continue;
      Entry entry{name, host_join(host_dir, name)};
      entry.size = file->bytes.size();
      entry.modified = file->modified.tv_sec;
      entries.push_back(std::move(entry));
    }
    std::sort(entries.begin(), entries.end(),
              [](const Entry& a, const Entry& b) { return a.name < b.name; });
  }
  return entries;
}

std::vector<std::string> DosFileSystem::host_names_folding_to(const std::string& host_dir,
                                                             const std::string& upper_name) const {
  HandOut handout(*this);
  return dromlex::host_names_folding_to(index_, host_dir, upper_name);
}

std::uint64_t DosFileSystem::free_bytes(const std::string& host_dir) const {
  struct statvfs vfs{};
  if (statvfs(host_dir.c_str(), &vfs) != 0) throw DosError(describe_errno(errno));
  return static_cast<std::uint64_t>(vfs.f_bavail) * vfs.f_frsize;
}

std::string DosFileSystem::host_root(char letter) const {
  HandOut handout(*this);
  return drive(letter).root;
}

DosFileSystem::~DosFileSystem() {
  if (!held_) return;  // moved from
  try {
    held_->write_all_to_disk();
  } catch (const DosError&) {
    // Nothing is left to tell; the files that could be written are.
  }
}

void DosFileSystem::hold_in_memory(std::vector<std::string> names, std::vector<std::string> extensions) {
  held_->hold_names(std::move(names), std::move(extensions));
}

void DosFileSystem::write_held_files() {
  if (held_->empty()) return;
  changed();
  held_->write_all_to_disk();
}

std::shared_ptr<HeldFile> DosFileSystem::held_file(const std::string& dir, std::string_view name) const {
  if (held_->empty()) return nullptr;
  return held_->find(dir, to_upper_ascii(drop_blanks_before_dot(name)));
}

void DosFileSystem::write_out(const std::string& dir, std::string_view name) const {
  if (!held_file(dir, name)) return;
  held_->write_to_disk(dir, to_upper_ascii(drop_blanks_before_dot(name)));
  changed();
}

std::unique_ptr<FileWriter> DosFileSystem::held_writer(const std::string& dir, std::string_view name,
                                                       bool empty) {
  std::shared_ptr<HeldFile> file = held_file(dir, name);
  if (!file) {
    std::string upper = to_upper_ascii(drop_blanks_before_dot(name));
    // Held only where the disk has no entry of that name: a file already
    // there is written on the disk, as it always was.
    if (!is_valid_dos_name(upper) || !held_->holds_name(upper) || find_host_name(dir, name)) {
      return nullptr;
    }
    file = held_->create(dir, upper);
  } else if (empty) {
    file->bytes.clear();
  }
  return held_->open_writer(std::move(file));
}

void DosFileSystem::handed_out() const {
  if (index_ && inside_ == 0 && reading_only_ == 0) index_->note_change();
}

void DosFileSystem::changed() const {
  if (index_) index_->note_change();
}

std::optional<std::string> DosFileSystem::dos_path_of_host(const std::string& host_path) const {
  std::optional<Location> where = locate_host(canonical_host_path(host_path));
  if (!where) return std::nullopt;
  return dos_form(where->drive, where->components);
}

std::string DosFileSystem::path_to_read(std::string_view name) {
  HandOut handout(*this);
  std::optional<Split> parts = split(name);
  if (!parts) throw DosError(kPathNotFound);
  if (inside_ == 0) write_out(parts->host_dir, parts->name);
  std::optional<std::string> path = regular_file(parts->host_dir, parts->name);
  if (!path) throw DosError(kFileNotFound);
  return *path;
}

std::string DosFileSystem::path_to_write(std::string_view name) {
  HandOut handout(*this);
  bool existed = false;
  return writable_path(name, &existed);
}

std::string DosFileSystem::writable_path(std::string_view name, bool* existed) {
  std::optional<Split> parts;
  {
    Inside inside(*this);
    parts = split(name);
  }
  if (!parts) throw DosError(kPathNotFound);
  if (!is_valid_dos_name(parts->name)) throw DosError(kAccessDenied);
  write_out(parts->host_dir, parts->name);
  Inside inside(*this);
  std::optional<HostName> entry = find_host_name(parts->host_dir, parts->name);
  *existed = entry.has_value();
  if (!entry) return host_join(parts->host_dir, to_upper_ascii(parts->name));
  if (entry->kind != HostKind::regular) throw DosError(kAccessDenied);
  return host_join(parts->host_dir, entry->name);
}

void DosFileSystem::change_directory(std::string_view dos_path) {
  if (const ResolvedDirectories::TypedPath* typed = remembered_typed(Reading::whole, dos_path)) {
    return set_current_directory(typed->drive, typed->directory->host_names);
  }
  std::optional<Location> where = locate(dos_path);
  if (!where) throw DosError(kPathNotFound);
  std::vector<std::string> host_names;
  const ResolvedDirectories::Resolved* remembered = nullptr;
  if (!walk_directories(drives_.at(where->drive).root, where->components, where->components.size(),
                        &host_names, &remembered)) {
    throw DosError(kPathNotFound);
  }
  remember_typed(Reading::whole, dos_path, *where, remembered, {});
  set_current_directory(where->drive, host_names);
}

void DosFileSystem::set_current_directory(char letter, const std::vector<std::string>& host_names) {
  Drive& target = drives_.at(letter);
  if (target.current != host_names) target.current = host_names;
}

std::optional<DosFileSystem::Location> DosFileSystem::locate(std::string_view dos_path) const {
  DosPath path = parse_dos_path(dos_path);
  char letter = path.drive.value_or(current_drive_);
  auto found = drives_.find(letter);
  if (found == drives_.end()) return std::nullopt;
  Location where{letter, {}, !path.drive, !path.from_root};
  if (!path.from_root) {
    where.components.reserve(found->second.current.size() + path.components.size());
    where.components = found->second.current;
  }
  append_components(where.components, std::move(path.components));
  return where;
}

std::optional<DosFileSystem::Location> DosFileSystem::locate_host(const std::string& host_path) const {
  const std::pair<const char, Drive>* best = nullptr;
  for (const auto& entry : drives_) {
    if (!host_path_holds(entry.second.root, host_path)) continue;
    if (!best || entry.second.root.size() > best->second.root.size()) best = &entry;
  }
  if (!best) return std::nullopt;
  std::optional<std::vector<std::string>> components =
      dos_components_of_host(std::string_view(host_path).substr(best->second.root.size()));
  if (!components) return std::nullopt;
  return Location{best->first, std::move(*components)};
}

const DosFileSystem::Drive& DosFileSystem::drive(char letter) const {
  auto found = drives_.find(upper_letter(letter));
  if (found == drives_.end()) throw DosError(kInvalidDrive);
  return found->second;
}

}  // namespace dromlex
