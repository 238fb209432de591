/*
 * Keeps a list of shared file objects, looked up by exact directory and name. Creating puts an
 * object in the list and erasing takes it out, while readers and appends work on the object itself
 * and so carry on after it has left the list. Whether a new name qualifies is judged from the
 * configured names and extensions, not from the list.
 */
#include "dos/fs/held_files.h"

#include <time.h>

#include <algorithm>

#include "common/text_case.h"
#include "dos/fs/dos_name.h"

namespace dromlex {
namespace {

std::timespec now() {
  std::timespec time{};
  clock_gettime(CLOCK_REALTIME, &time);
  return time;
}

class HeldReader : public FileReader {
 public:
  explicit HeldReader(std::shared_ptr<HeldFile> file) : file_(std::move(file)) {}
  std::size_t read(char* buffer, std::size_t size) override {
    const std::string& bytes = file_->bytes;
    // For 9 bytes and a buffer of 4 the reads return 4, 4, 1 and then 0 at the end. The size is
    // taken afresh on each call, so bytes appended meanwhile are read too.
    std::size_t count = at_ < bytes.size() ? std::min(size, bytes.size() - at_) : 0;
    bytes.copy(buffer, count, at_);
    at_ += count;
    return count;
  }

 private:
  std::shared_ptr<HeldFile> file_;
  std::size_t at_ = 0;
};

}  // namespace

HeldFiles::HeldFiles(std::vector<std::string> names, std::vector<std::string> extensions)
    : names_(std::move(names)), extensions_(std::move(extensions)) {}

std::unique_ptr<FileReader> HeldFiles::open_reader(std::shared_ptr<HeldFile> file) {
  return std::make_unique<HeldReader>(std::move(file));
}

bool HeldFiles::holds_name(std::string_view upper_name) const {
  if (std::find(names_.begin(), names_.end(), upper_name) != names_.end()) return true;
  // "X.CAP" is tested as CAP, while a bare "CAP" has no dot and fails.
  std::size_t dot = upper_name.rfind('.');
  if (dot == std::string_view::npos) return false;
  std::string_view extension = upper_name.substr(dot + 1);
  return std::find(extensions_.begin(), extensions_.end(), extension) != extensions_.end();
}

bool HeldFiles::holds_file_named(std::string_view typed) const {
  if (typed.find(' ') != std::string_view::npos) {
    std::string plain = to_upper_ascii(drop_blanks_before_dot(typed));
    return holds_file_named(plain);
  }
  // A match says nothing about the directory, so HeldFileSystem::held goes on to call find.
  return std::any_of(files_.begin(), files_.end(), [&](const std::shared_ptr<HeldFile>& file) {
    return equal_without_case(typed, file->name);
  });
}

std::shared_ptr<HeldFile> HeldFiles::find(const std::string& dir, std::string_view upper_name) const {
  for (const std::shared_ptr<HeldFile>& file : files_) {
    if (file->name == upper_name && file->dir == dir) return file;
  }
  return nullptr;
}

std::shared_ptr<HeldFile> HeldFiles::create(const std::string& dir, std::string_view upper_name) {
  // Keeps one entry per directory and name, which lets find and erase stop at the first match.
  erase(dir, upper_name);
  auto file = std::make_shared<HeldFile>();
  file->modified = now();
  file->serial = next_serial_++;
  file->dir = dir;
  file->name = upper_name;
  files_.push_back(file);
  return file;
}

bool HeldFiles::erase(const std::string& dir, std::string_view upper_name) {
  for (auto it = files_.begin(); it != files_.end(); ++it) {
    if ((*it)->name == upper_name && (*it)->dir == dir) {
      files_.erase(it);
      return true;
    }
  }
  return false;
}

std::vector<std::shared_ptr<HeldFile>> HeldFiles::in_directory(const std::string& dir) const {
  // The result is a separate list, so a caller may erase files while walking it, as
  // write_out_directory does.
  std::vector<std::shared_ptr<HeldFile>> found;
  for (const std::shared_ptr<HeldFile>& file : files_) {
    if (file->dir == dir) found.push_back(file);
  }
  std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a->name < b->name; });
  return found;
}

void HeldFiles::append(HeldFile& file, std::string_view bytes) {
  // No limit is checked here; the Writer compares against kLargestHeld before it calls.
  file.bytes.append(bytes);
  file.modified = now();
}

}  // namespace dromlex
