#pragma once
// The store of files of one step held in memory (see held_file_system.h):
// each known by its DOS directory ("C:\BBS", absolute, upper case) and its
// upper-case name, with its bytes and its time. Nothing here touches a disk.
// A step holds a few files at a time: they are kept in a short list.

#include <cstddef>
#include <cstdint>
#include <ctime>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "common/file_system.h"

namespace dromlex {

// The content and times of one held file. Readers and writers that have it
// open keep it alive after it is deleted, as a host file would be.
struct HeldFile {
  std::string bytes;
  std::timespec modified{};
  std::uint64_t serial = 0;  // tells held files apart (their identity)
  std::string dir;           // where it is held, under `name`
  std::string name;
  // Set once it was written to the disk: writers that still have it open go
  // on in the file there.
  bool on_disk = false;
};

class HeldFiles {
 public:
  // A held file that grows past this is written to the disk and goes on
  // there: memory is for small scratch files.
  static constexpr std::size_t kLargestHeld = 1 << 20;

  // Files created under one of `names` (upper case, "SIZE.DAT") or with one
  // of `extensions` ("CAP") are held.
  HeldFiles(std::vector<std::string> names, std::vector<std::string> extensions);
  bool holds_name(std::string_view upper_name) const;

  // The held file `upper_name` in `dir`, or nullptr.
  std::shared_ptr<HeldFile> find(const std::string& dir, std::string_view upper_name) const;
  // A new, empty held file `upper_name` in `dir`, in place of any held file
  // of that name.
  std::shared_ptr<HeldFile> create(const std::string& dir, std::string_view upper_name);
  // Forgets the held file; false when there is none.
  bool erase(const std::string& dir, std::string_view upper_name);
  // The held files of `dir`, by name.
  std::vector<std::shared_ptr<HeldFile>> in_directory(const std::string& dir) const;
  // True when a file held in some directory has the name `typed` (a last
  // component as typed: any case, blanks before the dot): a quick answer,
  // without copying the name, for the many names that are none.
  bool holds_file_named(std::string_view typed) const;
  // Every held file.
  const std::vector<std::shared_ptr<HeldFile>>& all() const { return files_; }
  bool empty() const { return files_.empty(); }

  // Appends to `file`, as a writer that has it open does; stamps the time.
  static void append(HeldFile& file, std::string_view bytes);
  // A reader of `file` from its first byte.
  static std::unique_ptr<FileReader> open_reader(std::shared_ptr<HeldFile> file);

 private:
  std::vector<std::string> names_;
  std::vector<std::string> extensions_;
  std::vector<std::shared_ptr<HeldFile>> files_;
  std::uint64_t next_serial_ = 1;
};

}  // namespace dromlex
