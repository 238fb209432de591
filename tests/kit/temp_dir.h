#pragma once
// A temporary host directory for tests, the ground every test board stands
// on: made fresh and private (mkdtemp), and removed with everything in it
// when the object goes, also when an assertion has failed. Paths given to
// it are relative to its root, with "/" between names.
//
// Header only, so that any test program can use it without linking the kit.

#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace dromlex {

class TempDir {
 public:
  TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "dromlex-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
  }
  ~TempDir() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  // The root.
  const std::string& path() const { return path_; }
  // The host path of `relative`.
  std::string file(std::string_view relative) const { return path_ + "/" + std::string(relative); }

  // Makes the directory `relative` and its parents.
  void make_dirs(std::string_view relative) const { std::filesystem::create_directories(file(relative)); }
  // Writes `bytes` as they are, making the file's directories.
  void write(std::string_view relative, std::string_view bytes) const {
    std::filesystem::create_directories(std::filesystem::path(file(relative)).parent_path());
    std::ofstream(file(relative), std::ios::binary) << bytes;
  }
  // An executable shell script of `body`.
  void write_script(std::string_view relative, std::string_view body) const {
    write(relative, "#!/bin/sh\n" + std::string(body) + "\n");
    chmod(file(relative).c_str(), 0755);
  }
  // Sets the modification (and access) time of `relative`.
  void set_date(std::string_view relative, std::time_t date) const {
    struct timeval times[2] = {{date, 0}, {date, 0}};
    utimes(file(relative).c_str(), times);
  }
  // The contents; empty when there is no such file.
  std::string read(std::string_view relative) const {
    std::ifstream in(file(relative), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  // Something of any kind is there (a dangling link counts).
  bool exists(std::string_view relative) const {
    struct stat st;
    return lstat(file(relative).c_str(), &st) == 0;
  }
  // The names in the directory `relative`, sorted.
  std::vector<std::string> names(std::string_view relative) const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(file(relative))) {
      names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
  }
 private:
  std::string path_;
};

// Each entry of the host directory `dir` (not below it) with its kind:
// "file", "dir", "link" or "other"; links are not followed.
inline std::map<std::string, std::string> entry_kinds(const std::string& dir) {
  std::map<std::string, std::string> kinds;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
    struct stat st;
    if (lstat(entry.path().c_str(), &st) != 0) continue;
    kinds[entry.path().filename().string()] = S_ISREG(st.st_mode)   ? "file"
                                              : S_ISDIR(st.st_mode) ? "dir"
                                              : S_ISLNK(st.st_mode) ? "link"
                                                                    : "other";
  }
  return kinds;
}

}  // namespace dromlex
