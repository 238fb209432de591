// The file seam's operations on the host: status, readers and writers,
// copies and links, renames, deletes and directories. Each operation that
// may change a directory tells the lookup once, at its end, whether it
// succeeded or not.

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
#include "dos/fs/dos_name.h"
#include "dos/fs/host_copy.h"
#include "dos/fs/host_entry.h"
#include "dos/fs/host_file.h"
#include "dos/fs/host_rename.h"
#include "dos/fs/scratch_mark.h"
#include "dos/fs/write_activity.h"

namespace dromlex {
namespace {

EntryStatus status_from(const struct stat& st) {
  EntryStatus status;
  status.kind = S_ISDIR(st.st_mode) ? EntryKind::directory : EntryKind::file;
  // A directory reports size 0 whatever the host says, as its st_size is no file length.
  status.size = status.kind == EntryKind::file ? static_cast<std::uint64_t>(st.st_size) : 0;
  status.modified = st.st_mtim;
  status.changed = st.st_ctim;
  // An inode number is unique only within its device, so it takes the pair to identify the file.
  status.identity = {static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino)};
  status.permissions = st.st_mode & 07777;
  return status;
}

// Tells the lookup at the end of a changing operation, however it ends.
class Changing {
 public:
  explicit Changing(IndexedLookup& lookup) : lookup_(lookup) {}
  ~Changing() { lookup_.note_change(); }
  Changing(const Changing&) = delete;
  Changing& operator=(const Changing&) = delete;

 private:
  IndexedLookup& lookup_;
};

}  // namespace

EntryStatus DosFileSystem::status(std::string_view name) {
  std::optional<SplitPath> parts = lookup_.split(name);
  if (!parts) return {};
  std::string path = parts->host_dir;
  HostKind kind = HostKind::directory;
  // A drive root has no last component: the host directory itself is the entry, and nothing is
  // looked up.
  if (!parts->name.empty()) {
    std::optional<HostName> entry = lookup_.find(parts->host_dir, parts->name);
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
  // The entry may have changed since it was found, so the kind is checked again. A link to a plain
  // file also ends here as missing, since its kind is `other` and stat finds no directory.
  if (kind == HostKind::regular ? !S_ISREG(st.st_mode) : !S_ISDIR(st.st_mode)) return {};
  return status_from(st);
}

EntryKind DosFileSystem::kind(std::string_view name) {
  // Goes by the kind the lookup returns, so only an entry of kind `other` costs a further question
  // to the host here.
  std::optional<SplitPath> parts = lookup_.split(name);
  if (!parts) return EntryKind::missing;
  if (parts->name.empty()) return EntryKind::directory;
  std::optional<HostName> entry = lookup_.find(parts->host_dir, parts->name);
  if (!entry) return EntryKind::missing;
  switch (entry->kind) {
    case HostKind::regular:
      return EntryKind::file;
    case HostKind::directory:
      return EntryKind::directory;
    case HostKind::other:
      // A link counts where it leads to a directory, never as a file.
      return host_kind(host_join(parts->host_dir, entry->name), true) == HostKind::directory
                 ? EntryKind::directory
                 : EntryKind::missing;
    case HostKind::missing:
      break;
  }
  return EntryKind::missing;
}

std::unique_ptr<FileReader> DosFileSystem::open_for_reading(std::string_view name) {
  return open_host_reader(file_to_read(name));
}

std::unique_ptr<FileWriter> DosFileSystem::open_writer(std::string_view name, bool append) {
  bool existed = false;
  std::string path = file_to_write(name, &existed);
  std::unique_ptr<FileWriter> writer = open_host_writer(path, append);
  // Writing to a file that was there changes no name, so the index need not read its queue for it.
  if (!existed) lookup_.note_change();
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
  Changing changing(lookup_);  // its temporary file now, its rename at close
  bool existed = false;
  std::string target = file_to_write(name, &existed);
  return open_host_replacement(directory_of(name), target, keep, temporaries_);
}

void DosFileSystem::copy_file(std::string_view from, std::string_view to) {
  Changing changing(lookup_);
  std::string source = file_to_read(from);
  bool existed = false;
  std::string target = file_to_write(to, &existed);
  copy_host_file(source, directory_of(to), target, temporaries_);
}

bool DosFileSystem::link_file(std::string_view from, std::string_view to) {
  Changing changing(lookup_);
  // A DosError on the way, such as for a source that is no regular file, comes back as false, so
  // the caller learns of it from the result and not from an exception.
  try {
    std::string source = file_to_read(from);
    bool existed = false;
    std::string target = file_to_write(to, &existed);
    return link_host_file(source, directory_of(to), target, temporaries_);
  } catch (const DosError&) {
    return false;
  }
}

bool DosFileSystem::may_be_written(std::string_view name) {
  try {
    return host_file_may_be_written(file_to_read(name));
  } catch (const DosError&) {
    return false;  // no regular file
  }
}

void DosFileSystem::sync_files(const std::vector<std::string>& names) {
  std::vector<HostFileToSync> files;
  // Every name is resolved before the first sync, so one that file_to_read rejects throws before
  // anything is synced.
  for (const std::string& name : names) files.push_back({file_to_read(name), directory_of(name)});
  sync_host_files(files);
}

void DosFileSystem::rename(std::string_view from, std::string_view to) {
  Changing changing(lookup_);
  std::string source = file_to_read(from);
  std::string target = entry_to_create(to);
  // The result is 0 or an errno value. An existing target is reported as access denied, while
  // other failures go through describe_errno.
  if (int failure = rename_without_replacing(source, target)) {
    throw DosError(failure == EEXIST ? kAccessDenied : describe_errno(failure));
  }
}

void DosFileSystem::replace(std::string_view from, std::string_view to) {
  Changing changing(lookup_);
  std::string source = file_to_read(from);
  bool existed = false;
  std::string target = file_to_write(to, &existed);
  // rename(2) replaces the target in one step, so `to` names either the old file or the new one,
  // with no moment when it is gone.
  if (::rename(source.c_str(), target.c_str()) != 0) throw DosError(describe_errno(errno));
}

void DosFileSystem::delete_file(std::string_view name) {
  Changing changing(lookup_);
  std::string path = file_to_read(name);
  // Held across the unlink, the file outlives its name: its blocks are
  // freed when the closer lets it go, and the caller does not wait for that.
  int keeps_file = ::open(path.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
  if (unlink(path.c_str()) != 0) {
    // Saved first, because close may overwrite errno.
    int failure = errno;
    if (keeps_file >= 0) ::close(keeps_file);
    throw DosError(describe_errno(failure));
  }
  if (keeps_file >= 0) let_go_of_removed(keeps_file);
}

// Takes over `fd` and must be called after the unlink, since it goes by the link count that is
// left.
void DosFileSystem::let_go_of_removed(int fd) {
  // Space the caller may need soon comes back at once: a file that has
  // another name frees nothing, and a large one (a replaced file in an
  // area) is freed before delete_file returns.
  constexpr blkcnt_t kMostDeferredBlocks = 128;  // 64 KiB in 512-byte blocks
  struct stat st{};
  // A 40 KiB file without holes takes about 80 blocks and is left to the closer; one of 1 MiB
  // takes about 2048 and is closed here, as is a file whose fstat fails.
  if (fstat(fd, &st) == 0 && st.st_nlink == 0 && st.st_blocks <= kMostDeferredBlocks) {
    closer_->close_later(fd);
  } else {
    ::close(fd);
  }
}

void DosFileSystem::make_directory(std::string_view name) {
  Changing changing(lookup_);
  std::string path = entry_to_create(name);
  if (mkdir(path.c_str(), 0777) != 0) throw DosError(describe_errno(errno));
}

void DosFileSystem::remove_directory(std::string_view name) {
  Changing changing(lookup_);
  std::optional<SplitPath> parts = lookup_.split(name);
  std::optional<HostName> entry;
  // The entry stays empty for a drive root, which therefore cannot be removed; a link to a
  // directory is of kind `other` and is refused too.
  if (parts && !parts->name.empty()) entry = lookup_.find(parts->host_dir, parts->name);
  if (!entry || entry->kind != HostKind::directory) throw DosError(kPathNotFound);
  std::string dos_path = absolute(name);
  if (dos_path == current_directory_on(dos_path[0])) throw DosError(kAccessDenied);
  const std::string path = host_join(parts->host_dir, entry->name);
  if (rmdir(path.c_str()) != 0) {
    const int failure = errno;
    // POSIX lets rmdir report a non-empty directory with either code. When only the scratch mark
    // is left inside, it is removed and rmdir tried once more; `failure` still holds the first
    // error if that does not help.
    if ((failure == ENOTEMPTY || failure == EEXIST) && remove_lone_mark(path) && rmdir(path.c_str()) == 0) return;
    throw DosError(failure == ENOENT ? kPathNotFound : kAccessDenied);
  }
}

void DosFileSystem::remove_hidden_entries(std::string_view dos_dir) {
  Changing changing(lookup_);
  std::optional<std::string> host = lookup_.directory(dos_dir);
  if (!host) return;
  // Holds host spellings and not DOS names, because the loop below compares exact host names.
  std::set<std::string> seen_by_dos;
  for (const ListedEntry& entry : list(dos_join(absolute(dos_dir), "*.*"))) {
    if (std::optional<HostName> found = lookup_.find(*host, entry.name)) seen_by_dos.insert(found->name);
  }
  std::error_code ec;
  // Collected before removal, since it is unspecified whether an iterator notices entries that go
  // while it runs. Failed removals land in `ec` and are ignored, so what cannot be removed stays.
  std::vector<std::filesystem::path> hidden;
  for (const auto& entry : std::filesystem::directory_iterator(*host, ec)) {
    const std::string name = entry.path().filename().string();
    if (!seen_by_dos.count(name) && name != kScratchMarkName) hidden.push_back(entry.path());
  }
  // remove_all removes a symbolic link itself, never what it points to.
  for (const auto& path : hidden) std::filesystem::remove_all(path, ec);
}


ScratchClaim DosFileSystem::claim_scratch_directory(std::string_view name) {
  Changing changing(lookup_);
  std::optional<SplitPath> parts = lookup_.split(name);
  if (!parts || parts->name.empty()) throw DosError(kPathNotFound);
  std::optional<HostName> entry = lookup_.find(parts->host_dir, parts->name);
  // An existing entry of whatever kind is left to claim_host_directory to judge; the code below
  // creates only what was not there.
  if (entry) return claim_host_directory(parts->host_dir, host_join(parts->host_dir, entry->name));
  std::string path = entry_to_create(name);
  if (mkdir(path.c_str(), 0777) != 0) throw DosError(describe_errno(errno));
  try {
    mark_host_directory(path);
  } catch (const DosError&) {
    // No new directory stays behind unmarked: it is removed before the error goes on to the
    // caller.
    rmdir(path.c_str());
    throw;
  }
  return ScratchClaim::ready;
}

bool DosFileSystem::is_scratch_directory(std::string_view name) {
  std::optional<SplitPath> parts = lookup_.split(name);
  // A drive root or an unknown path is no scratch directory, and the answer is false instead of an
  // error.
  if (!parts || parts->name.empty()) return false;
  std::optional<HostName> entry = lookup_.find(parts->host_dir, parts->name);
  return entry && is_host_scratch_directory(parts->host_dir, host_join(parts->host_dir, entry->name));
}

}  // namespace dromlex
