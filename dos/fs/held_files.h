#pragma once
// Files of one step held in memory. The processor creates, reads and deletes
// many small scratch files within one step (capture files, number scratch
// files, import lists); putting each on the disk costs an inode, a directory
// entry and their removal for bytes no other program reads. The DOS file
// system keeps such files here while they exist and shows them exactly as
// files on disk; it writes them to the disk before any host program starts,
// and whenever an operation needs the host to see them.
//
// A held file is known by its host directory and its upper-case name; the
// directory exists on the host. Which names are held is the program's
// choice (hold_names).

#include <cstddef>
#include <cstdint>
#include <ctime>
#include <map>
#include <memory>
#include <optional>
#include <set>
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
  std::string host_dir;      // where it is held, under `name`
  std::string name;
  // Once written to the disk: its host path there, where writers that still
  // have it open go on.
  std::string written_to;
};

class HeldFiles {
 public:
  // A held file that grows past this is written to the disk and goes on
  // there: memory is for small scratch files.
  static constexpr std::size_t kLargestHeld = 1 << 20;

  // Files created under one of `names` (upper case, "SIZE.DAT") or with one
  // of `extensions` ("CAP") are held from now on.
  void hold_names(std::vector<std::string> names, std::vector<std::string> extensions);
  bool holds_name(std::string_view upper_name) const;

  // The held file `upper_name` in `host_dir`, or nullptr.
  std::shared_ptr<HeldFile> find(const std::string& host_dir, std::string_view upper_name) const;
  // A new, empty held file `upper_name` in `host_dir`, in place of any held
  // file of that name.
  std::shared_ptr<HeldFile> create(const std::string& host_dir, std::string_view upper_name);
  // Forgets the held file; false when there is none.
  bool erase(const std::string& host_dir, std::string_view upper_name);
  // Gives the held file another name or directory; the target must be free.
  void move(const std::string& from_dir, std::string_view from_name, const std::string& to_dir,
            std::string_view to_name);
  // The held files of `host_dir` by upper-case name.
  const std::map<std::string, std::shared_ptr<HeldFile>>* in_directory(
      const std::string& host_dir) const;
  bool empty() const { return directories_.empty(); }

  // Writes the held file to the disk as `host_dir`/`upper_name` (its bytes
  // and modification time) and forgets it; nothing when there is none.
  // Throws DosError when the host refuses (the file stays held then).
  void write_to_disk(const std::string& host_dir, std::string_view upper_name);
  // Writes every held file of `host_dir` (every held file: empty `host_dir`
  // stands for all) to the disk. Failures leave that file held and are
  // reported by the first DosError after all others were tried.
  void write_all_to_disk(const std::string& host_dir = "");

  // Appends to `file`, as a writer that has it open does; stamps the time.
  static void append(HeldFile& file, std::string_view bytes);

  // A reader of `file` from its first byte.
  static std::unique_ptr<FileReader> open_reader(std::shared_ptr<HeldFile> file);
  // A writer that appends to `file` (empty it first for "open for
  // writing"). Past kLargestHeld, or once the file was written to the disk,
  // it goes on in the file on the disk. `files` must outlive the writer.
  std::unique_ptr<FileWriter> open_writer(std::shared_ptr<HeldFile> file);

 private:
  std::set<std::string> names_;
  std::set<std::string> extensions_;
  std::map<std::string, std::map<std::string, std::shared_ptr<HeldFile>>> directories_;
  std::uint64_t next_serial_ = 1;
};

}  // namespace dromlex
