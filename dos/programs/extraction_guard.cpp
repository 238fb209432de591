#include "dos/programs/extraction_guard.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <string_view>

#include "common/text_case.h"

namespace dromlex {
namespace {

namespace stdfs = std::filesystem;

// A leading dot and more than eight characters: no valid DOS name.
constexpr const char* kWorkDirTemplate = "/.unpack-XXXXXX";
constexpr std::string_view kWorkDirPrefix = ".unpack-";
constexpr std::size_t kWorkDirNameLength = 14;  // the prefix and mkdtemp's six characters

// Removes the directory `path` and all below it; directories that a tool
// made without permissions are opened up first (links never followed).
void remove_tree(const std::string& path) {
  std::error_code ec;
  chmod(path.c_str(), 0700);
  for (auto it = stdfs::recursive_directory_iterator(path, ec); !ec && it != stdfs::recursive_directory_iterator();
       it.increment(ec)) {
    if (it->is_directory(ec) && !it->is_symlink(ec)) chmod(it->path().c_str(), 0700);
  }
  stdfs::remove_all(path, ec);
}

// The open directory `path` (never through a symbolic link), or -1.
int open_directory(const std::string& path) {
  return open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

// Holds the lock on a target while its leftovers are removed and a private
// directory is made, so that no guard of another run removes the one just
// made before it is locked. Where the target cannot be locked, nothing is
// removed.
class TargetLock {
 public:
  explicit TargetLock(const std::string& dir) : fd_(open_directory(dir)) {
    locked_ = fd_ >= 0 && flock(fd_, LOCK_EX) == 0;
  }
  ~TargetLock() {
    if (fd_ >= 0) close(fd_);  // lets go of the lock
  }
  TargetLock(const TargetLock&) = delete;
  TargetLock& operator=(const TargetLock&) = delete;
  bool locked() const { return locked_; }

 private:
  int fd_;
  bool locked_ = false;
};

// Removes from `target_dir` the private directories whose guards are gone:
// a killed run's, unlocked. One in use by a guard of another run is locked
// and stays; so does anything else of a similar name.
void remove_leftovers(const std::string& target_dir) {
  std::error_code ec;
  std::vector<std::string> leftovers;
  for (const auto& entry : stdfs::directory_iterator(target_dir, ec)) {
    std::string name = entry.path().filename().string();
    if (name.size() == kWorkDirNameLength && name.starts_with(kWorkDirPrefix)) leftovers.push_back(name);
  }
  for (const auto& name : leftovers) {
    std::string path = target_dir + "/" + name;
    int fd = open_directory(path);
    if (fd < 0) continue;
    if (flock(fd, LOCK_EX | LOCK_NB) == 0) remove_tree(path);
    close(fd);
  }
}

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
  TargetLock target(target_dir);
  if (target.locked()) remove_leftovers(target_dir);
  std::string pattern = target_dir + kWorkDirTemplate;
  if (!mkdtemp(pattern.data())) {
    error = "cannot create a work directory in " + target_dir + ": " + std::strerror(errno);
    return nullptr;
  }
  int work_lock = open_directory(pattern);
  if (work_lock >= 0 && flock(work_lock, LOCK_EX) != 0) {
    close(work_lock);
    work_lock = -1;
  }
  return std::unique_ptr<ExtractionGuard>(new ExtractionGuard(target_dir, pattern, work_lock));
}

ExtractionGuard::ExtractionGuard(std::string target_dir, std::string work_dir, int work_lock)
    : target_dir_(std::move(target_dir)), work_dir_(std::move(work_dir)), work_lock_(work_lock) {}

ExtractionGuard::~ExtractionGuard() {
  if (!collected_) discard();
  if (work_lock_ >= 0) close(work_lock_);
}

void ExtractionGuard::discard() {
  collected_ = true;
  remove_tree(work_dir_);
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
  remove_tree(work_dir_);
  return outcome;
}

}  // namespace dromlex
