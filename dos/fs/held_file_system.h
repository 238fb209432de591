#pragma once
// Files of one step held in memory, as a layer over the seam that reaches
// the disk. The processor creates, reads and deletes many small scratch
// files within one step (capture files, number scratch files, import
// lists); putting each on the disk costs an inode, a directory entry and
// their removal for bytes no other program reads. This layer keeps such
// files while they exist and shows them to every operation exactly as files
// on the disk; it writes them to the disk before a host program starts
// (flush_for_host_program), before a host path of one is handed out, and
// before an operation that the disk must do with them (a copy, a rename).
//
// A file is held when it is created under one of the chosen names where the
// disk has no entry of that name: a file already there stays on the disk,
// as it always was. A held file is known by its absolute DOS path, so it is
// found through every path that names its directory on the same drive.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/file_system_wrapper.h"
#include "dos/fs/held_files.h"

namespace dromlex {

class HeldFileSystem : public FileSystemWrapper {
 public:
  // Holds files created under one of `names` (upper case, "SIZE.DAT") or
  // with one of `extensions` ("CAP") over `disk`, which must outlive this.
  HeldFileSystem(FileSystem& disk, std::vector<std::string> names, std::vector<std::string> extensions);
  // What is still held is written to the disk; failures are lost with it.
  ~HeldFileSystem() override;
  HeldFileSystem(const HeldFileSystem&) = delete;
  HeldFileSystem& operator=(const HeldFileSystem&) = delete;

  EntryStatus status(std::string_view name) override;
  EntryKind kind(std::string_view name) override;
  std::vector<ListedEntry> list(std::string_view dos_pattern) override;
  std::unique_ptr<FileReader> open_for_reading(std::string_view name) override;
  std::unique_ptr<FileWriter> open_for_writing(std::string_view name) override;
  std::unique_ptr<FileWriter> open_for_appending(std::string_view name) override;
  std::unique_ptr<FileWriter> open_for_replacing(std::string_view name,
                                                 const EntryStatus* keep = nullptr) override;
  void copy_file(std::string_view from, std::string_view to) override;
  bool link_file(std::string_view from, std::string_view to) override;
  // A held file is this program's own: nobody else writes it.
  bool may_be_written(std::string_view name) override;
  // Held files among them are written to the disk first.
  void sync_files(const std::vector<std::string>& names) override;
  void rename(std::string_view from, std::string_view to) override;
  void replace(std::string_view from, std::string_view to) override;
  void delete_file(std::string_view name) override;
  void make_directory(std::string_view name) override;
  void remove_directory(std::string_view name) override;
  ScratchClaim claim_scratch_directory(std::string_view name) override;
  // Writes every held file to the disk. Failures leave a file held; the
  // first is thrown as DosError once all were tried.
  void flush_for_host_program() override;
  std::string database_host_path(std::string_view name) override;
  std::string path_to_read(std::string_view name) override;
  std::string path_to_write(std::string_view name) override;

 private:
  class Writer;

  // Where a name would be held: its absolute DOS directory and upper-case
  // name. nullopt for a drive that is not mapped.
  struct Place {
    std::string dir;
    std::string name;
    std::string path() const;
  };
  std::optional<Place> place_of(std::string_view name) const;
  // The same when the upper-case last component is known.
  std::optional<Place> place_of(std::string_view name, std::string upper_last) const;
  // The held file `name`, or nullptr.
  std::shared_ptr<HeldFile> held(std::string_view name) const;
  // A writer of the held file `name`, a new one when it is to be held;
  // nullptr when the disk is to have it. `empty` empties it.
  std::unique_ptr<FileWriter> held_writer(std::string_view name, bool empty);
  // Writes the held file to the disk and forgets it; nothing when `name` is
  // not held. Throws DosError as the disk refuses (it stays held then).
  void write_out(std::string_view name);
  void write_out(const std::shared_ptr<HeldFile>& file);
  // Both names of a copy, a link or a rename, which the disk does.
  void write_out(std::string_view from, std::string_view to);
  // Writes out every held file of the DOS directory `dos_dir`.
  void write_out_directory(std::string_view dos_dir);

  HeldFiles files_;
};

}  // namespace dromlex
