#include "filebase/open_file_base.h"

#include <sqlite3.h>

#include "common/dos_error.h"

namespace dromlex {

namespace {

// Whether SQLite's log of the database at `host_path` is there (asked of
// SQLite, whose files these are).
bool log_exists(const std::string& host_path) {
  sqlite3_vfs* vfs = sqlite3_vfs_find(nullptr);
  int exists = 0;
  const std::string log = host_path + "-wal";
  return vfs && vfs->xAccess(vfs, log.c_str(), SQLITE_ACCESS_EXISTS, &exists) == SQLITE_OK && exists;
}

// Puts an empty file base on the disk as FILEBASE.DB, whole; one that
// another program created meanwhile is kept.
void create_whole(FileSystem& fs) {
  const std::string image = FileBase::empty_image();
  try {
    std::unique_ptr<FileWriter> writer = fs.open_for_creating(FileBase::kFileName);
    writer->write(image);
    writer->close();
  } catch (const DosError& failure) {
    if (fs.kind(FileBase::kFileName) == EntryKind::file) return;
    throw FileBaseError(std::string("cannot create the file base ") + FileBase::kFileName + ": " + failure.what());
  }
}

}  // namespace

void OpenFileBase::refuse_log_without_base(FileSystem& fs) {
  std::string host_path;
  try {
    if (fs.kind(FileBase::kFileName) != EntryKind::missing) return;
    host_path = fs.database_host_path(FileBase::kFileName);
  } catch (const DosError&) {
    return;  // no directory to hold a log either
  }
  if (!log_exists(host_path)) return;
  throw FileBaseError(std::string(FileBase::kFileName) + " is missing, but its log " + FileBase::kFileName +
                      "-wal is there and may hold entries: restore " + FileBase::kFileName +
                      " from a backup, or delete " + FileBase::kFileName + "-wal to start a new, empty file base");
}

FileBase& OpenFileBase::get(FileSystem& fs, bool create, int busy_timeout_ms) {
  // The kept base while the name stands for the file it was opened on.
  const EntryStatus status = fs.status(FileBase::kFileName);
  if (base_ && status.identity == identity_ && busy_timeout_ms == busy_timeout_ms_) return *base_;
  if (status.kind == EntryKind::file && status.size == 0) {
    throw FileBaseError(std::string(FileBase::kFileName) +
                        " is empty (0 bytes), so it holds no file base: restore it from a backup, or delete it "
                        "to start a new, empty file base");
  }
  std::string host_path;
  try {
    host_path = fs.database_host_path(FileBase::kFileName);
  } catch (const DosError& failure) {
    // As when SQLite itself cannot use the file: the base is unusable.
    throw FileBaseError(std::string("cannot open the file base ") + FileBase::kFileName + ": " +
                        failure.what());
  }
  if (status.kind == EntryKind::missing) {
    refuse_log_without_base(fs);
    if (create) create_whole(fs);
  }
  base_.reset();
  base_ = std::make_unique<FileBase>(host_path, create, busy_timeout_ms);
  if (base_->holds_host_directories()) {
    base_->migrate_directories([&fs](const std::string& host_dir) { return fs.dos_path_of_host(host_dir); });
  }
  identity_ = fs.status(FileBase::kFileName).identity;
  busy_timeout_ms_ = busy_timeout_ms;
  return *base_;
}

}  // namespace dromlex
