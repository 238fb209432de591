// The file seam's operations on the DOS drives: status, listings, readers
// and writers, renames, deletes and directories.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <set>
#include <system_error>

#include "common/dos_error.h"
#include "common/text_case.h"
#include "dos/fs/dos_file_system.h"
#include "dos/fs/host_copy.h"
#include "dos/fs/dos_name.h"
#include "dos/fs/host_entry.h"
#include "dos/fs/host_file.h"
#include "dos/fs/write_activity.h"

namespace dromlex {
namespace {

EntryStatus status_from(const struct stat& st) {
  EntryStatus status;
  status.kind = S_ISDIR(st.st_mode) ? EntryKind::directory : EntryKind::file;
  status.size = status.kind == EntryKind::file ? static_cast<std::uint64_t>(st.st_size) : 0;
  status.modified = st.st_mtim;
  status.changed = st.st_ctim;
  status.identity = {static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino)};
  status.permissions = st.st_mode & 07777;
  return status;
}

// Renames without replacing what is at `to`; false with errno set.
bool rename_without_replacing(const std::string& from, const std::string& to) {
  return renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0;
}

}  // namespace

void DosFileSystem::write_out_named(std::string_view name) {
  std::optional<Split> parts;
  {
    Inside inside(*this);
    parts = split(name);
  }
  if (parts) write_out(parts->host_dir, parts->name);
}

EntryStatus DosFileSystem::status(std::string_view name) {
  Inside inside(*this);
  std::optional<Split> parts = split(name);
  if (!parts) return {};
  if (std::shared_ptr<HeldFile> held = held_file(parts->host_dir, parts->name)) {
    EntryStatus status;
    status.kind = EntryKind::file;
    status.size = held->bytes.size();
    status.modified = held->modified;
    status.changed = held->modified;
    status.identity = {0, held->serial};
    status.permissions = 0644;
    return status;
  }
  std::string path = parts->host_dir;
  HostKind kind = HostKind::directory;
  if (!parts->name.empty()) {
    std::optional<HostName> entry = find_host_name(parts->host_dir, parts->name);
    if (!entry) return {};
    path = host_join(parts->host_dir, entry->name);
    kind = entry->kind;
  }
  // A regular file as found (a link as the last component is none); a
  // directory also through a link.
  struct stat st{};
  if (kind == HostKind::regular ? lstat(path.c_str(), &st) != 0 : stat(path.c_str(), &st) != 0) {
    return {};
  }
  if (kind == HostKind::regular ? !S_ISREG(st.st_mode) : !S_ISDIR(st.st_mode)) return {};
  return status_from(st);
}

std::vector<ListedEntry> DosFileSystem::list(std::string_view dos_pattern) {
  Inside inside(*this);
  std::optional<Split> parts = split(dos_pattern);
  if (!parts) {
    absolute(dos_pattern);  // kInvalidDrive
    throw DosError(kPathNotFound);
  }
  std::vector<ListedEntry> listed;
  for (Entry& entry : list(parts->host_dir, parts->name.empty() ? "*.*" : parts->name)) {
    listed.push_back({std::move(entry.name), entry.is_directory, entry.size, entry.modified});
  }
  return listed;
}

std::unique_ptr<FileReader> DosFileSystem::open_for_reading(std::string_view name) {
  Inside inside(*this);
  if (std::optional<Split> parts = split(name)) {
    if (std::shared_ptr<HeldFile> held = held_file(parts->host_dir, parts->name)) {
      return HeldFiles::open_reader(std::move(held));
    }
  }
  return open_host_reader(path_to_read(name));
}

std::unique_ptr<FileWriter> DosFileSystem::held_writer_for(std::string_view name, bool empty) {
  std::optional<Split> parts;
  {
    Inside inside(*this);
    parts = split(name);
  }
  return parts ? held_writer(parts->host_dir, parts->name, empty) : nullptr;
}

std::unique_ptr<FileWriter> DosFileSystem::open_writer(std::string_view name, bool append) {
  if (std::unique_ptr<FileWriter> held = held_writer_for(name, !append)) return held;
  bool existed = false;
  std::string path = writable_path(name, &existed);
  std::unique_ptr<FileWriter> writer = open_host_writer(path, append);
  if (!existed) changed();
  return writer;
}

std::unique_ptr<FileWriter> DosFileSystem::open_for_writing(std::string_view name) {
  return open_writer(name, false);
}

std::unique_ptr<FileWriter> DosFileSystem::open_for_appending(std::string_view name) {
  return open_writer(name, true);
}

std::unique_ptr<FileWriter> DosFileSystem::open_for_replacing(std::string_view name,
                                                              const EntryStatus* keep) {
  Inside inside(*this);
  std::string target = path_to_write(name);
  std::unique_ptr<FileWriter> writer = open_host_replacement(split(name)->host_dir, target, keep);
  changed();  // its temporary file now, its rename at close
  return writer;
}

DosFileSystem::HostTransfer DosFileSystem::host_transfer(std::string_view from, std::string_view to) {
  HostTransfer paths;
  paths.source = path_to_read(from);
  paths.target = path_to_write(to);
  paths.target_dir = split(to)->host_dir;
  return paths;
}

void DosFileSystem::copy_file(std::string_view from, std::string_view to) {
  write_out_named(from);
  write_out_named(to);
  Changing changing(*this);
  HostTransfer paths = host_transfer(from, to);
  copy_host_file(paths.source, paths.target_dir, paths.target);
}

bool DosFileSystem::link_file(std::string_view from, std::string_view to) {
  try {
    write_out_named(from);
    write_out_named(to);
    Changing changing(*this);
    HostTransfer paths = host_transfer(from, to);
    return link_host_file(paths.source, paths.target_dir, paths.target);
  } catch (const DosError&) {
    return false;
  }
}

bool DosFileSystem::may_be_written(std::string_view name) {
  Inside inside(*this);
  std::optional<Split> parts = split(name);
  // A file held in memory is this program's own, and written by nobody else.
  if (!parts || held_file(parts->host_dir, parts->name)) return false;
  std::optional<std::string> path = regular_file(parts->host_dir, parts->name);
  return path && host_file_may_be_written(*path);
}

void DosFileSystem::sync_file(std::string_view name) {
  write_out_named(name);
  Inside inside(*this);
  std::string path = path_to_read(name);
  sync_host_file(path, split(name)->host_dir);
}

std::string DosFileSystem::path_to_create(std::string_view name) const {
  Inside inside(*this);
  std::optional<Split> parts = split(name);
  if (!parts) throw DosError(kPathNotFound);
  if (!is_valid_dos_name(parts->name) || find_host_name(parts->host_dir, parts->name)) {
    throw DosError(kAccessDenied);
  }
  return host_join(parts->host_dir, to_upper_ascii(parts->name));
}

void DosFileSystem::rename(std::string_view from, std::string_view to) {
  write_out_named(from);
  write_out_named(to);
  Changing changing(*this);
  std::string source = path_to_read(from);
  std::string target = path_to_create(to);
  if (!rename_without_replacing(source, target)) {
    throw DosError(errno == EEXIST ? kAccessDenied : describe_errno(errno));
  }
}

void DosFileSystem::replace(std::string_view from, std::string_view to) {
  write_out_named(from);
  write_out_named(to);
  Changing changing(*this);
  std::string source = path_to_read(from);
  std::string target = path_to_write(to);
  if (::rename(source.c_str(), target.c_str()) != 0) throw DosError(describe_errno(errno));
}

void DosFileSystem::delete_file(std::string_view name) {
  {
    Inside inside(*this);
    std::optional<Split> parts = split(name);
    if (parts && held_->erase(parts->host_dir, to_upper_ascii(parts->name))) return;
  }
  Changing changing(*this);
  std::string path = path_to_read(name);
  // Held across the unlink, the file outlives its name: its blocks are
  // freed when the closer lets it go, and the caller does not wait for that.
  int keeps_file = ::open(path.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
  if (unlink(path.c_str()) != 0) {
    int failure = errno;
    if (keeps_file >= 0) ::close(keeps_file);
    throw DosError(describe_errno(failure));
  }
  if (keeps_file >= 0) let_go_of_removed(keeps_file);
}

void DosFileSystem::let_go_of_removed(int fd) {
  // Space the caller may need soon comes back at once: a file that has
  // another name frees nothing, and a large one (a replaced file in an
  // area) is freed before delete_file returns.
  constexpr blkcnt_t kMostDeferredBlocks = 128;  // 64 KiB in 512-byte blocks
  struct stat st{};
  if (fstat(fd, &st) == 0 && st.st_nlink == 0 && st.st_blocks <= kMostDeferredBlocks) {
    closer_->close_later(fd);
  } else {
    ::close(fd);
  }
}

void DosFileSystem::make_directory(std::string_view name) {
  write_out_named(name);
  Changing changing(*this);
  std::string path = path_to_create(name);
  if (mkdir(path.c_str(), 0777) != 0) throw DosError(describe_errno(errno));
}

void DosFileSystem::remove_directory(std::string_view name) {
  Changing changing(*this);
  std::optional<Split> parts = split(name);
  std::optional<HostName> entry;
  if (parts && !parts->name.empty()) entry = find_host_name(parts->host_dir, parts->name);
  if (!entry || entry->kind != HostKind::directory) throw DosError(kPathNotFound);
  std::string dos_path = absolute(name);
  if (dos_path == current_directory(dos_path[0])) throw DosError(kAccessDenied);
  // What it holds in memory is in it: on the disk, it keeps it from going.
  held_->write_all_to_disk(host_join(parts->host_dir, entry->name));
  if (rmdir(host_join(parts->host_dir, entry->name).c_str()) != 0) {
    throw DosError(errno == ENOENT ? kPathNotFound : kAccessDenied);
  }
}

void DosFileSystem::remove_hidden_entries(std::string_view dos_dir) {
  Changing changing(*this);
  std::optional<std::string> host = host_directory(dos_dir);
  if (!host) return;
  std::set<std::string> seen_by_dos;
  for (const Entry& entry : list(*host, "*.*")) seen_by_dos.insert(entry.host_path);
  std::error_code ec;
  std::vector<std::filesystem::path> hidden;
  for (const auto& entry : std::filesystem::directory_iterator(*host, ec)) {
    if (!seen_by_dos.count(entry.path().string())) hidden.push_back(entry.path());
  }
  // remove_all removes a symbolic link itself, never what it points to.
  for (const auto& path : hidden) std::filesystem::remove_all(path, ec);
}

std::string DosFileSystem::host_directory_path(std::string_view dos_dir) {
  std::optional<std::string> host = host_directory(dos_dir);
  if (!host) throw DosError(kPathNotFound);
  return *host;
}

std::string DosFileSystem::database_host_path(std::string_view name) { return path_to_write(name); }

}  // namespace dromlex
