#include "dos/programs/extraction_guard.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>

#include "common/text_case.h"

namespace dromlex {
namespace {

namespace stdfs = std::filesystem;

// A leading dot and more than eight characters: no valid DOS name.
constexpr const char* kWorkDirTemplate = "/.unpack-XXXXXX";

struct Found {
  std::string path;  // host path below the private directory
  std::string name;  // the name as the tool wrote it, relative to the private directory
};

// Collects the regular files below `dir`, in name order, and reports every
// other entry that is not a directory as dropped. Symbolic links are never
// followed; directories are made searchable first so that a member
// directory without permissions cannot hide what is in it.
void find_regular_files(const std::string& dir, const std::string& prefix,
                        std::vector<Found>& files, std::vector<std::string>& dropped) {
  chmod(dir.c_str(), 0700);
  std::error_code ec;
  std::vector<std::string> names;
  for (const auto& entry : stdfs::directory_iterator(dir, ec)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  for (const auto& name : names) {
    std::string path = dir + "/" + name;
    std::string shown = prefix + name;
    struct stat st;
    if (lstat(path.c_str(), &st) != 0) continue;
    if (S_ISDIR(st.st_mode)) {
      find_regular_files(path, shown + "/", files, dropped);
    } else if (S_ISREG(st.st_mode)) {
      files.push_back({path, shown});
    } else {
      dropped.push_back(shown + ": not a regular file");
    }
  }
}

// The last component of a member name, after the last "/" or "\"; empty
// when nothing usable is left.
std::string flat_name(const std::string& name) {
  size_t slash = name.find_last_of("/\\");
  std::string last = slash == std::string::npos ? name : name.substr(slash + 1);
  return last == "." || last == ".." ? std::string() : last;
}

// The names in a directory, grouped by their upper-case form.
using NameIndex = std::map<std::string, std::vector<std::string>>;

NameIndex index_directory(const std::string& dir) {
  NameIndex index;
  std::error_code ec;
  for (const auto& entry : stdfs::directory_iterator(dir, ec)) {
    std::string name = entry.path().filename().string();
    index[to_upper_ascii(name)].push_back(name);
  }
  return index;
}

bool is_regular_file(const std::string& path) {
  struct stat st;
  return lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// Clears the way for `name` in `dir`: regular files equal to it without
// case are removed. False (nothing removed) when another kind of entry of
// that name is in the way.
bool clear_way(const std::string& dir, const std::string& name, NameIndex& index) {
  auto it = index.find(to_upper_ascii(name));
  if (it == index.end()) return true;
  for (const auto& existing : it->second) {
    if (!is_regular_file(dir + "/" + existing)) return false;
  }
  for (const auto& existing : it->second) {
    if (existing != name) unlink((dir + "/" + existing).c_str());
  }
  it->second.clear();
  return true;
}

}  // namespace

std::unique_ptr<ExtractionGuard> ExtractionGuard::create(const std::string& target_dir,
                                                         std::string& error) {
  std::string pattern = target_dir + kWorkDirTemplate;
  if (!mkdtemp(pattern.data())) {
    error = "cannot create a work directory in " + target_dir + ": " + std::strerror(errno);
    return nullptr;
  }
  return std::unique_ptr<ExtractionGuard>(new ExtractionGuard(target_dir, pattern));
}

ExtractionGuard::ExtractionGuard(std::string target_dir, std::string work_dir)
    : target_dir_(std::move(target_dir)), work_dir_(std::move(work_dir)) {}

ExtractionGuard::~ExtractionGuard() {
  if (collected_) return;
  std::error_code ec;
  stdfs::remove_all(work_dir_, ec);
}

ExtractionGuard::Outcome ExtractionGuard::collect() {
  Outcome outcome;
  if (collected_) return outcome;
  collected_ = true;
  std::vector<Found> files;
  find_regular_files(work_dir_, "", files, outcome.dropped);
  NameIndex index = index_directory(target_dir_);
  for (const auto& file : files) {
    std::string name = flat_name(file.name);
    if (name.empty()) {
      outcome.dropped.push_back(file.name + ": no usable name");
      continue;
    }
    if (!clear_way(target_dir_, name, index)) {
      outcome.dropped.push_back(file.name + ": a directory or other entry of that name is in the way");
      continue;
    }
    chmod(file.path.c_str(), 0644);
    if (rename(file.path.c_str(), (target_dir_ + "/" + name).c_str()) != 0) {
      outcome.dropped.push_back(file.name + ": " + std::strerror(errno));
      continue;
    }
    index[to_upper_ascii(name)].push_back(name);
    outcome.placed.push_back(name);
  }
  std::error_code ec;
  stdfs::remove_all(work_dir_, ec);
  return outcome;
}

}  // namespace dromlex
