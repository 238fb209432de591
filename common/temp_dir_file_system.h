#pragma once
// Test support: a FileSystem of bare names inside a temporary directory. Names are
// taken as they are (no drives, no directories, no case folding), which is
// all that tests of the text-file code need.

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <string_view>

#include "common/dos_error.h"
#include "common/file_system.h"
#include "tests/kit/temp_dir.h"

namespace dromlex {

class TempDirFileSystem : public FileSystem {
 public:
  explicit TempDirFileSystem(const TempDir& dir) : dir_(dir) {}

  std::string path_to_read(std::string_view name) override {
    struct stat st{};
    std::string path = dir_.file(name);
    if (stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) throw DosError(kFileNotFound);
    return path;
  }
  std::string path_to_write(std::string_view name) override { return dir_.file(name); }
  void delete_file(std::string_view name) override {
    if (unlink(path_to_read(name).c_str()) != 0) throw DosError(kAccessDenied);
  }
  void change_directory(std::string_view) override { throw DosError(kPathNotFound); }

 private:
  const TempDir& dir_;
};

// A TempDirFileSystem that refuses to create or empty one chosen file (any
// other name works as usual): a full disk or a read-only file, for tests of
// what a failed write leaves behind.
class RefusingFileSystem : public TempDirFileSystem {
 public:
  RefusingFileSystem(const TempDir& dir, std::string refused = "", const char* failure = kDiskFull)
      : TempDirFileSystem(dir), refused_(std::move(refused)), failure_(failure) {}
  // From now on, writing `name` fails with `failure` (an empty name: none).
  void refuse(std::string name, const char* failure = kDiskFull) {
    refused_ = std::move(name);
    failure_ = failure;
  }
  std::string path_to_write(std::string_view name) override {
    if (!refused_.empty() && name == refused_) throw DosError(failure_);
    return TempDirFileSystem::path_to_write(name);
  }

 private:
  std::string refused_;
  const char* failure_;
};

}  // namespace dromlex
