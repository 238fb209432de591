#include "filebase/open_file_base.h"

#include "common/dos_error.h"

namespace dromlex {

FileBase& OpenFileBase::get(FileSystem& fs, bool create, int busy_timeout_ms) {
  // The kept base while the name stands for the file it was opened on.
  FileIdentity identity = fs.status(FileBase::kFileName).identity;
  if (base_ && identity == identity_ && busy_timeout_ms == busy_timeout_ms_) return *base_;
  std::string host_path;
  try {
    host_path = fs.database_host_path(FileBase::kFileName);
  } catch (const DosError& failure) {
    // As when SQLite itself cannot use the file: the base is unusable.
    throw FileBaseError(std::string("cannot open the file base ") + FileBase::kFileName + ": " +
                        failure.what());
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
