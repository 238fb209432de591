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

}  // namespace dromlex
