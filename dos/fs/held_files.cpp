#include "dos/fs/held_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <exception>

#include "common/dos_error.h"
#include "dos/fs/host_entry.h"
#include "dos/fs/host_file.h"

namespace dromlex {
namespace {

std::timespec now() {
  std::timespec time{};
  clock_gettime(CLOCK_REALTIME, &time);
  return time;
}

// Writes `file` to `path` with its modification time. Returns 0 or errno.
int write_host_file(const std::string& path, const HeldFile& file) {
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) return errno;
  int err = 0;
  for (std::size_t done = 0; done < file.bytes.size() && err == 0;) {
    ssize_t n = ::write(fd, file.bytes.data() + done, file.bytes.size() - done);
    if (n < 0 && errno != EINTR) err = errno;
    if (n > 0) done += static_cast<std::size_t>(n);
  }
  if (err == 0) {
    timespec times[2] = {file.modified, file.modified};
    futimens(fd, times);
  }
  if (::close(fd) != 0 && err == 0) err = errno;
  return err;
}

class HeldReader : public FileReader {
 public:
  explicit HeldReader(std::shared_ptr<HeldFile> file) : file_(std::move(file)) {}
  std::size_t read(char* buffer, std::size_t size) override {
    const std::string& bytes = file_->bytes;
    std::size_t count = at_ < bytes.size() ? std::min(size, bytes.size() - at_) : 0;
    bytes.copy(buffer, count, at_);
    at_ += count;
    return count;
  }

 private:
  std::shared_ptr<HeldFile> file_;
  std::size_t at_ = 0;
};

class HeldWriter : public FileWriter {
 public:
  HeldWriter(HeldFiles& files, std::shared_ptr<HeldFile> file) : files_(files), file_(std::move(file)) {}
  void write(std::string_view bytes) override {
    if (!on_disk_ && file_->written_to.empty() &&
        file_->bytes.size() + bytes.size() > HeldFiles::kLargestHeld &&
        files_.find(file_->host_dir, file_->name) == file_) {
      files_.write_to_disk(file_->host_dir, file_->name);
    }
    if (!on_disk_ && !file_->written_to.empty()) on_disk_ = open_host_writer(file_->written_to, true);
    if (on_disk_) return on_disk_->write(bytes);
    HeldFiles::append(*file_, bytes);
  }
  void close() override {
    if (on_disk_) on_disk_->close();
  }

 private:
  HeldFiles& files_;
  std::shared_ptr<HeldFile> file_;
  std::unique_ptr<FileWriter> on_disk_;
};

}  // namespace

std::unique_ptr<FileReader> HeldFiles::open_reader(std::shared_ptr<HeldFile> file) {
  return std::make_unique<HeldReader>(std::move(file));
}

std::unique_ptr<FileWriter> HeldFiles::open_writer(std::shared_ptr<HeldFile> file) {
  return std::make_unique<HeldWriter>(*this, std::move(file));
}

void HeldFiles::hold_names(std::vector<std::string> names, std::vector<std::string> extensions) {
  names_.insert(names.begin(), names.end());
  extensions_.insert(extensions.begin(), extensions.end());
}

bool HeldFiles::holds_name(std::string_view upper_name) const {
  if (names_.count(std::string(upper_name))) return true;
  std::size_t dot = upper_name.rfind('.');
  return dot != std::string_view::npos && extensions_.count(std::string(upper_name.substr(dot + 1)));
}

std::shared_ptr<HeldFile> HeldFiles::find(const std::string& host_dir,
                                          std::string_view upper_name) const {
  auto dir = directories_.find(host_dir);
  if (dir == directories_.end()) return nullptr;
  auto file = dir->second.find(std::string(upper_name));
  return file == dir->second.end() ? nullptr : file->second;
}

std::shared_ptr<HeldFile> HeldFiles::create(const std::string& host_dir, std::string_view upper_name) {
  auto file = std::make_shared<HeldFile>();
  file->modified = now();
  file->serial = next_serial_++;
  file->host_dir = host_dir;
  file->name = upper_name;
  directories_[host_dir][std::string(upper_name)] = file;
  return file;
}

bool HeldFiles::erase(const std::string& host_dir, std::string_view upper_name) {
  auto dir = directories_.find(host_dir);
  if (dir == directories_.end() || !dir->second.erase(std::string(upper_name))) return false;
  if (dir->second.empty()) directories_.erase(dir);
  return true;
}

void HeldFiles::move(const std::string& from_dir, std::string_view from_name,
                     const std::string& to_dir, std::string_view to_name) {
  std::shared_ptr<HeldFile> file = find(from_dir, from_name);
  if (!file) return;
  erase(from_dir, from_name);
  file->host_dir = to_dir;
  file->name = to_name;
  directories_[to_dir][std::string(to_name)] = std::move(file);
}

const std::map<std::string, std::shared_ptr<HeldFile>>* HeldFiles::in_directory(
    const std::string& host_dir) const {
  auto dir = directories_.find(host_dir);
  return dir == directories_.end() ? nullptr : &dir->second;
}

void HeldFiles::write_to_disk(const std::string& host_dir, std::string_view upper_name) {
  std::shared_ptr<HeldFile> file = find(host_dir, upper_name);
  if (!file) return;
  std::string path = host_join(host_dir, upper_name);
  if (int err = write_host_file(path, *file)) throw DosError(describe_errno(err));
  file->written_to = std::move(path);
  erase(host_dir, upper_name);
}

void HeldFiles::write_all_to_disk(const std::string& host_dir) {
  std::vector<std::pair<std::string, std::string>> files;
  for (const auto& [dir, names] : directories_) {
    if (!host_dir.empty() && dir != host_dir) continue;
    for (const auto& [name, file] : names) files.emplace_back(dir, name);
  }
  std::exception_ptr first;
  for (const auto& [dir, name] : files) {
    try {
      write_to_disk(dir, name);
    } catch (const DosError&) {
      if (!first) first = std::current_exception();
    }
  }
  if (first) std::rethrow_exception(first);
}

void HeldFiles::append(HeldFile& file, std::string_view bytes) {
  file.bytes.append(bytes);
  file.modified = now();
}

}  // namespace dromlex
