// The DOS file system's drives, paths and listings, and the host paths it
// hands out.

#include "dos/fs/dos_file_system.h"

#include <dirent.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <map>

#include "common/dos_error.h"
#include "common/text_case.h"
#include "dos/fs/dos_name.h"
#include "dos/fs/host_entry.h"

namespace dromlex {

// The lookup is built from drives_, so drives_ must stay declared ahead of it in the class;
// members are constructed in declaration order, whatever this list says.
DosFileSystem::DosFileSystem(std::string_view drives, DirectoryIndex* index)
    : drives_(drives), lookup_(drives_, index) {}

DosFileSystem::~DosFileSystem() = default;

std::string host_working_directory() {
  char cwd[PATH_MAX];
  // getcwd also fails when the path does not fit into PATH_MAX bytes, so a very deep directory
  // ends in this exception and not in a cut-off path.
  if (!getcwd(cwd, sizeof cwd)) throw DosError("The working directory cannot be read");
  return cwd;
}

bool DosFileSystem::set_current_from_host(const std::string& host_dir) {
  std::optional<DriveMap::Location> where = drives_.locate_host(canonical_host_path(host_dir));
  // Both setters come after this check, so a refused directory leaves the drive and every current
  // directory as they were.
  if (!where) return false;
  drives_.set_current(where->drive, std::move(where->components));
  drives_.set_current_drive(where->drive);
  return true;
}

void DosFileSystem::start_in(const std::string& host_dir) {
  if (!set_current_from_host(host_dir)) {
    throw DosError("The working directory " + host_dir +
                   " lies on no drive of DOS_DRIVES, or below a name that is no DOS name");
  }
}

char DosFileSystem::current_drive() const { return drives_.current_drive(); }

void DosFileSystem::set_current_drive(char drive) { drives_.set_current_drive(drive); }

std::string DosFileSystem::current_directory() const {
  // The stored version starts at the largest 64-bit value, which makes the first call build the
  // text. Later calls reuse it until the drive map's version moves.
  if (current_text_version_ != drives_.version()) {
    current_text_ = current_directory_on(current_drive());
    current_text_version_ = drives_.version();
  }
  return current_text_;
}

bool DosFileSystem::has_drive(char drive) const { return drives_.has_drive(drive); }

std::string DosFileSystem::current_directory_on(char drive) const {
  // The letter is folded here because callers may pass either case: 'd' with X as its directory
  // gives "D:\X".
  return DriveMap::dos_form(to_upper_ascii(std::string_view(&drive, 1))[0], drives_.current(drive));
}

void DosFileSystem::change_directory(std::string_view dos_path) {
  std::optional<IndexedLookup::DriveDirectory> found = lookup_.directory_on_drive(dos_path);
  if (!found) throw DosError(kPathNotFound);
  // Only the directory of the named drive moves; "D:\X" given while on C: leaves C: current. The
  // host's own spellings are stored, so host_current_directory can join them without another
  // lookup.
  drives_.set_current(found->drive, std::move(found->host_names));
}

// Works on the text and the current directories alone, so the path need not exist. The answers are
// keyed by the text as given, and a relative text means something else after a change of
// directory, hence the version check.
std::string DosFileSystem::absolute(std::string_view dos_path) const {
  constexpr std::size_t kMostRemembered = 1024;
  // Reaching 1024 remembered texts empties the whole map, which bounds its memory without tracking
  // which entries are old.
  if (absolutes_version_ != drives_.version() || absolutes_.size() >= kMostRemembered) {
    absolutes_.clear();
    absolutes_version_ = drives_.version();
  }
  if (auto known = absolutes_.find(dos_path); known != absolutes_.end()) return known->second;
  std::optional<DriveMap::Location> where = drives_.locate(dos_path);
  // Thrown before anything is stored, so an unmapped drive is looked at afresh each time.
  if (!where) throw DosError(kInvalidDrive);
  std::string path = DriveMap::dos_form(where->drive, where->components);
  absolutes_.emplace(dos_path, path);
  return path;
}

// Gathers host names under their DOS names first, then asks the host about each one. A directory
// that cannot be opened gives an empty list, while one that is not found throws.
std::vector<ListedEntry> DosFileSystem::list(std::string_view dos_pattern) {
  std::optional<SplitPath> parts = lookup_.split(dos_pattern);
  if (!parts) {
    // split fails alike for an unmapped drive and a missing directory. absolute throws for the
    // first, so the next line is reached only for the second.
    absolute(dos_pattern);  // kInvalidDrive
    throw DosError(kPathNotFound);
  }
  const std::string& dir = parts->host_dir;
  // A path ending at a directory, such as "C:\", has no name part and lists everything in it.
  std::string pattern = parts->name.empty() ? "*.*" : parts->name;
  // Several host names may fold to one DOS name; the one a lookup of that
  // name finds is the one listed.
  std::map<std::string, std::string> host_names;  // DOS name -> host name
  // With the blanks dropped, "AB      .TIC" counts as the plain name AB.TIC and takes the short
  // way below.
  std::string plain_name = drop_blanks_before_dot(pattern);
  if (is_valid_dos_name(plain_name)) {
    // No wildcard: at most the one entry a lookup finds, without reading
    // the whole directory (DIR and COPY of one file in a large inbound).
    if (std::optional<HostName> entry = lookup_.find(dir, plain_name)) {
      host_names.emplace(to_upper_ascii(entry->name), entry->name);
    }
  } else if (DIR* stream = opendir(dir.c_str())) {
    std::string fcb_pattern = to_fcb_form(pattern);
    while (const dirent* entry = readdir(stream)) {
      std::string_view host_name = entry->d_name;
      if (!is_valid_dos_name(host_name)) continue;
      if (!matches_fcb_pattern(to_fcb_form(host_name), fcb_pattern)) continue;
      std::string name = to_upper_ascii(host_name);
      // The first spelling met is kept until a preferred one turns up, so readdir's order does not
      // matter: of c.TIC and c.tic, c.tic ends up under C.TIC either way.
      auto [known, added] = host_names.try_emplace(name, host_name);
      if (!added && preferred_spelling(host_name, known->second, name)) known->second = host_name;
    }
    closedir(stream);
  }
  std::vector<ListedEntry> entries;
  // The map is ordered by DOS name, and so is the listing.
  for (const auto& [name, host_name] : host_names) {
    struct stat st{};
    // lstat reports a link as itself, so links fail the type test below. An entry removed since
    // its name was read is skipped here.
    if (lstat(host_join(dir, host_name).c_str(), &st) != 0) continue;
    if (!S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode)) continue;
    bool is_directory = S_ISDIR(st.st_mode);
    entries.push_back({name, is_directory, is_directory ? 0 : static_cast<std::uint64_t>(st.st_size),
                       st.st_mtime});
  }
  return entries;
}

std::uint64_t DosFileSystem::free_bytes(std::string_view dos_dir) {
  std::optional<std::string> host = lookup_.directory(dos_dir);
  if (!host) throw DosError(kPathNotFound);
  struct statvfs vfs{};
  if (statvfs(host->c_str(), &vfs) != 0) throw DosError(describe_errno(errno));
  // f_bavail counts the blocks open to ordinary users in units of f_frsize: 1000 blocks of 4096
  // bytes give 4096000. Widening before the multiplication keeps a narrower type from overflowing.
  return static_cast<std::uint64_t>(vfs.f_bavail) * vfs.f_frsize;
}

std::uint32_t DosFileSystem::volume_serial(char drive) const {
  // A stable number per drive, from its host root.
  std::uint32_t hash = 2166136261u;
  // This is 32-bit FNV-1a, wrapping modulo 2^32. The bytes are taken unsigned, otherwise those
  // above 127 would be sign-extended and the serial would depend on the platform's char.
  for (unsigned char c : drives_.root(drive)) hash = (hash ^ c) * 16777619u;
  return hash;
}

std::string DosFileSystem::host_current_directory() const {
  char drive = current_drive();
  std::string path = drives_.root(drive);
  for (const std::string& name : drives_.current(drive)) path = host_join(path, name);
  // Whoever receives the path can change files there without this class noticing, so the lookup is
  // told as the path goes out.
  lookup_.note_change();
  return path;
}

std::string DosFileSystem::host_directory_path(std::string_view dos_dir) {
  std::optional<std::string> host = lookup_.directory(dos_dir);
  if (!host) throw DosError(kPathNotFound);
  lookup_.note_change();
  return *host;
}

std::optional<std::string> DosFileSystem::dos_path_of_host(const std::string& host_path) const {
  // Nothing here asks for the file to exist; a path still to be created is translated too.
  std::optional<DriveMap::Location> where = drives_.locate_host(canonical_host_path(host_path));
  if (!where) return std::nullopt;
  return DriveMap::dos_form(where->drive, where->components);
}

std::string DosFileSystem::database_host_path(std::string_view name) { return path_to_write(name); }

std::string DosFileSystem::path_to_read(std::string_view name) {
  std::string path = file_to_read(name);
  lookup_.note_change();
  return path;
}

std::string DosFileSystem::path_to_write(std::string_view name) {
  // file_to_write insists on reporting this; a caller who only wants the path has no use for it.
  bool existed = false;
  std::string path = file_to_write(name, &existed);
  lookup_.note_change();
  return path;
}

std::string DosFileSystem::directory_of(std::string_view name) {
  std::optional<SplitPath> parts = lookup_.split(name);
  if (!parts) throw DosError(kPathNotFound);
  return parts->host_dir;
}

std::string DosFileSystem::file_to_read(std::string_view name) {
  std::optional<SplitPath> parts = lookup_.split(name);
  if (!parts) throw DosError(kPathNotFound);
  std::optional<HostName> entry = lookup_.find(parts->host_dir, parts->name);
  // A directory or a link of that name is reported as a missing file, the same as no entry at all.
  if (!entry || entry->kind != HostKind::regular) throw DosError(kFileNotFound);
  return host_join(parts->host_dir, entry->name);
}

std::string DosFileSystem::file_to_write(std::string_view name, bool* existed) {
  std::optional<SplitPath> parts = lookup_.split(name);
  if (!parts) throw DosError(kPathNotFound);
  if (!is_valid_dos_name(parts->name)) throw DosError(kAccessDenied);
  std::optional<HostName> entry = lookup_.find(parts->host_dir, parts->name);
  *existed = entry.has_value();
  // A new file gets the upper-case name, an existing one keeps its spelling: "new.tic" becomes
  // NEW.TIC, but "ABCD1234.TIC" leads to abcd1234.tic if that is on the host.
  if (!entry) return host_join(parts->host_dir, to_upper_ascii(parts->name));
  if (entry->kind != HostKind::regular) throw DosError(kAccessDenied);
  return host_join(parts->host_dir, entry->name);
}

std::string DosFileSystem::entry_to_create(std::string_view name) {
  std::optional<SplitPath> parts = lookup_.split(name);
  if (!parts) throw DosError(kPathNotFound);
  // An entry of whatever kind blocks the name, and so does one that differs only in case.
  if (!is_valid_dos_name(parts->name) || lookup_.find(parts->host_dir, parts->name)) {
    throw DosError(kAccessDenied);
  }
  return host_join(parts->host_dir, to_upper_ascii(parts->name));
}

}  // namespace dromlex
