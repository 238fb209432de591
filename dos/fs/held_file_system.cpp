#include "dos/fs/held_file_system.h"

#include <algorithm>
#include <exception>

#include "common/dos_error.h"
#include "common/text_case.h"
#include "dos/fs/dos_name.h"

namespace dromlex {
namespace {

// The last component of a DOS name as typed.
std::string_view last_typed_component(std::string_view name) {
  std::size_t cut = name.find_last_of("\\/:");
  return cut == std::string_view::npos ? name : name.substr(cut + 1);
}

// The last component of a DOS name, blanks before the dot dropped, upper
// case: what decides whether a new file is one to hold.
std::string last_component(std::string_view name) {
  name = last_typed_component(name);
  std::string upper;
  upper.reserve(name.size());
  for (char c : name) upper += c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
  if (upper.find(' ') != std::string::npos) upper = drop_blanks_before_dot(upper);
  return upper;
}

// True for a name of the current directory ("DIR.CAP"): no drive, no
// directory.
bool is_bare(std::string_view name) {
  for (char c : name) {
    if (c == '\\' || c == '/' || c == ':') return false;
  }
  return name != "." && name != "..";
}

}  // namespace

// Appends to a held file; once the file is on the disk (written out, or
// grown past kLargestHeld), it goes on in the file there.
class HeldFileSystem::Writer : public FileWriter {
 public:
  Writer(HeldFileSystem& owner, std::shared_ptr<HeldFile> file)
      : owner_(owner), file_(std::move(file)) {}
  void write(std::string_view bytes) override {
    if (!on_disk_ && !file_->on_disk && file_->bytes.size() + bytes.size() > HeldFiles::kLargestHeld &&
        owner_.files_.find(file_->dir, file_->name) == file_) {
      owner_.write_out(file_);
    }
    if (!on_disk_ && file_->on_disk) {
      on_disk_ = owner_.inner().open_for_appending(dos_join(file_->dir, file_->name));
    }
    if (on_disk_) return on_disk_->write(bytes);
    HeldFiles::append(*file_, bytes);
  }
  void close() override {
    if (on_disk_) on_disk_->close();
  }

 private:
  HeldFileSystem& owner_;
  std::shared_ptr<HeldFile> file_;
  std::unique_ptr<FileWriter> on_disk_;
};

HeldFileSystem::HeldFileSystem(FileSystem& disk, std::vector<std::string> names,
                               std::vector<std::string> extensions)
    : FileSystemWrapper(disk), files_(std::move(names), std::move(extensions)) {}

HeldFileSystem::~HeldFileSystem() {
  try {
    flush_for_host_program();
  } catch (const DosError&) {
    // Nothing is left to tell; the files that could be written are.
  }
}

std::string HeldFileSystem::Place::path() const { return dos_join(dir, name); }

std::optional<HeldFileSystem::Place> HeldFileSystem::place_of(std::string_view name) const {
  return place_of(name, last_component(name));
}

std::optional<HeldFileSystem::Place> HeldFileSystem::place_of(std::string_view name,
                                                              std::string upper_last) const {
  // The common case, a scratch file of the current directory, needs no
  // reading of a path.
  if (is_bare(name)) return Place{current_directory(), std::move(upper_last)};
  std::string path;
  try {
    path = absolute(name);
  } catch (const DosError&) {
    return std::nullopt;
  }
  std::size_t cut = path.rfind('\\');
  std::string dir = path.substr(0, cut == 2 ? 3 : cut);  // a root keeps its "\"
  return Place{std::move(dir), path.substr(cut + 1)};
}

std::shared_ptr<HeldFile> HeldFileSystem::held(std::string_view name) const {
  // Most names are of no held file: they are told by their last component
  // alone, without reading the whole path or copying the name.
  if (files_.empty() || !files_.holds_file_named(last_typed_component(name))) return nullptr;
  std::optional<Place> place = place_of(name);
  return place ? files_.find(place->dir, place->name) : nullptr;
}

void HeldFileSystem::write_out(const std::shared_ptr<HeldFile>& file) {
  std::unique_ptr<FileWriter> writer = inner().open_for_writing(dos_join(file->dir, file->name));
  writer->write(file->bytes);
  writer->close();
  file->on_disk = true;
  files_.erase(file->dir, file->name);
}

void HeldFileSystem::write_out(std::string_view name) {
  if (std::shared_ptr<HeldFile> file = held(name)) write_out(file);
}

void HeldFileSystem::write_out_directory(std::string_view dos_dir) {
  if (files_.empty()) return;
  std::optional<Place> place = place_of(dos_join(std::string(dos_dir), "X"));
  if (!place) return;
  for (const std::shared_ptr<HeldFile>& file : files_.in_directory(place->dir)) write_out(file);
}

void HeldFileSystem::flush_for_host_program() {
  std::exception_ptr first;
  std::vector<std::shared_ptr<HeldFile>> files = files_.all();
  for (const std::shared_ptr<HeldFile>& file : files) {
    try {
      write_out(file);
    } catch (const DosError&) {
      if (!first) first = std::current_exception();
    }
  }
  FileSystemWrapper::flush_for_host_program();
  if (first) std::rethrow_exception(first);
}

EntryStatus HeldFileSystem::status(std::string_view name) {
  std::shared_ptr<HeldFile> file = held(name);
  if (!file) return FileSystemWrapper::status(name);
  EntryStatus status;
  status.kind = EntryKind::file;
  status.size = file->bytes.size();
  status.modified = file->modified;
  status.changed = file->modified;
  status.identity = {0, file->serial};
  status.permissions = 0644;
  return status;
}

EntryKind HeldFileSystem::kind(std::string_view name) {
  return held(name) ? EntryKind::file : FileSystemWrapper::kind(name);
}

std::vector<ListedEntry> HeldFileSystem::list(std::string_view dos_pattern) {
  std::vector<ListedEntry> entries = FileSystemWrapper::list(dos_pattern);
  if (files_.empty()) return entries;
  std::string_view last = last_typed_component(dos_pattern);
  if (!has_wildcards(last) && !last.empty() && !files_.holds_file_named(last)) return entries;
  std::optional<Place> place = place_of(dos_pattern);
  if (!place) return entries;
  std::vector<std::shared_ptr<HeldFile>> in_dir = files_.in_directory(place->dir);
  if (in_dir.empty()) return entries;
  std::string fcb_pattern = to_fcb_form(place->name.empty() ? "*.*" : place->name);
  for (const std::shared_ptr<HeldFile>& file : in_dir) {
    const std::string& name = file->name;
    if (!matches_fcb_pattern(to_fcb_form(name), fcb_pattern)) continue;
    auto same = std::find_if(entries.begin(), entries.end(),
                             [&](const ListedEntry& entry) { return entry.name == name; });
    ListedEntry entry{name, false, file->bytes.size(), file->modified.tv_sec};
    if (same != entries.end()) {
      *same = std::move(entry);
    } else {
      entries.push_back(std::move(entry));
    }
  }
  std::sort(entries.begin(), entries.end(),
            [](const ListedEntry& a, const ListedEntry& b) { return a.name < b.name; });
  return entries;
}

std::unique_ptr<FileReader> HeldFileSystem::open_for_reading(std::string_view name) {
  if (std::shared_ptr<HeldFile> file = held(name)) return HeldFiles::open_reader(std::move(file));
  return FileSystemWrapper::open_for_reading(name);
}

std::unique_ptr<FileWriter> HeldFileSystem::held_writer(std::string_view name, bool empty) {
  if (std::shared_ptr<HeldFile> file = held(name)) {
    if (empty) file->bytes.clear();
    return std::make_unique<Writer>(*this, std::move(file));
  }
  std::string upper = last_component(name);
  if (!files_.holds_name(upper) || !is_valid_dos_name(upper)) return nullptr;
  std::optional<Place> place = place_of(name, std::move(upper));
  // Held only in a directory that exists (the current one does), where the
  // disk has no entry of that name: anything else is the disk's to answer.
  if (!place || FileSystemWrapper::kind(name) != EntryKind::missing ||
      (!is_bare(name) && FileSystemWrapper::kind(place->dir) != EntryKind::directory)) {
    return nullptr;
  }
  return std::make_unique<Writer>(*this, files_.create(place->dir, place->name));
}

std::unique_ptr<FileWriter> HeldFileSystem::open_for_writing(std::string_view name) {
  if (std::unique_ptr<FileWriter> writer = held_writer(name, true)) return writer;
  return FileSystemWrapper::open_for_writing(name);
}

std::unique_ptr<FileWriter> HeldFileSystem::open_for_appending(std::string_view name) {
  if (std::unique_ptr<FileWriter> writer = held_writer(name, false)) return writer;
  return FileSystemWrapper::open_for_appending(name);
}

std::unique_ptr<FileWriter> HeldFileSystem::open_for_replacing(std::string_view name,
                                                               const EntryStatus* keep) {
  write_out(name);
  return FileSystemWrapper::open_for_replacing(name, keep);
}

void HeldFileSystem::write_out(std::string_view from, std::string_view to) {
  write_out(from);
  write_out(to);
}

void HeldFileSystem::copy_file(std::string_view from, std::string_view to) {
  write_out(from, to);
  FileSystemWrapper::copy_file(from, to);
}

bool HeldFileSystem::link_file(std::string_view from, std::string_view to) {
  try {
    write_out(from, to);
  } catch (const DosError&) {
    return false;
  }
  return FileSystemWrapper::link_file(from, to);
}

bool HeldFileSystem::may_be_written(std::string_view name) {
  return !held(name) && FileSystemWrapper::may_be_written(name);
}

void HeldFileSystem::sync_files(const std::vector<std::string>& names) {
  for (const std::string& name : names) write_out(name);
  FileSystemWrapper::sync_files(names);
}

void HeldFileSystem::rename(std::string_view from, std::string_view to) {
  write_out(from, to);
  FileSystemWrapper::rename(from, to);
}

void HeldFileSystem::replace(std::string_view from, std::string_view to) {
  write_out(from, to);
  FileSystemWrapper::replace(from, to);
}

void HeldFileSystem::delete_file(std::string_view name) {
  if (std::shared_ptr<HeldFile> file = held(name)) {
    files_.erase(file->dir, file->name);
    return;
  }
  FileSystemWrapper::delete_file(name);
}

void HeldFileSystem::make_directory(std::string_view name) {
  write_out(name);  // a file of that name is in the way
  FileSystemWrapper::make_directory(name);
}

void HeldFileSystem::remove_directory(std::string_view name) {
  // What it holds in memory is in it: on the disk, it keeps it from going.
  write_out_directory(name);
  FileSystemWrapper::remove_directory(name);
}

ScratchClaim HeldFileSystem::claim_scratch_directory(std::string_view name) {
  // A file of that name, or files held inside it, are as the disk must see them.
  write_out(name);
  write_out_directory(name);
  return FileSystemWrapper::claim_scratch_directory(name);
}

std::string HeldFileSystem::database_host_path(std::string_view name) {
  write_out(name);
  return FileSystemWrapper::database_host_path(name);
}

std::string HeldFileSystem::path_to_read(std::string_view name) {
  write_out(name);
  return FileSystemWrapper::path_to_read(name);
}

std::string HeldFileSystem::path_to_write(std::string_view name) {
  write_out(name);
  return FileSystemWrapper::path_to_write(name);
}

}  // namespace dromlex
