#pragma once
// The file seam on the host: the DOS drives and names over the host's files
// and directories.
//
// DOS_DRIVES maps drive letters to host directories ("C=/srv/bbs;D=/srv/files",
// letters in either case); unset or empty, drive C is the host root "/". Each
// drive keeps its own current directory. Lookups ignore case (the entry of the
// same spelling first, else the one equal without case); new files and
// directories are created in upper case; only regular files and directories
// are seen, and only entries with valid 8.3 names appear in listings and
// wildcard matches. Symbolic links are followed only on the way to a drive
// root or where the host path itself is given by the sysop's settings (a link
// component inside a path is followed; a link as the final entry is not a
// regular file).
//
// The jobs are split: the drives and paths are a DriveMap, finding names on
// the host is the IndexedLookup (through the directory index that main owns,
// when it gives one), and this class does what the seam asks of the host.
// Files of one step kept in memory are a layer above it (held_file_system.h).

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "common/file_system.h"
#include "dos/fs/background_closer.h"
#include "dos/fs/directory_index.h"
#include "dos/fs/drive_map.h"
#include "dos/fs/indexed_lookup.h"
#include "dos/fs/temporary_names.h"

namespace dromlex {

class DosFileSystem : public FileSystem {
 public:
  // `drives` in the DOS_DRIVES form (see DriveMap); the current drive is the
  // first one listed, at its root, until start_in says otherwise. Lookups
  // consult `index` (owned by the caller, outliving this) when given;
  // without one they ask the host each time. Throws DosError naming the
  // entry when `drives` is malformed.
  explicit DosFileSystem(std::string_view drives, DirectoryIndex* index = nullptr);
  // Deleted files still held by the closer are let go of first.
  ~DosFileSystem() override;
  // The lookup keeps a reference to the drives: the object stays in place.
  DosFileSystem(const DosFileSystem&) = delete;
  DosFileSystem& operator=(const DosFileSystem&) = delete;

  // Makes the host directory `host_dir` the current drive and directory.
  // False (nothing changed) when it lies on no mapped drive, or below a name
  // that is no DOS name.
  bool set_current_from_host(const std::string& host_dir);
  // As set_current_from_host for the directory a program was started in;
  // throws DosError with a clear message instead of returning false.
  void start_in(const std::string& host_dir);

  // FileSystem
  char current_drive() const override;
  void set_current_drive(char drive) override;
  std::string current_directory() const override;
  bool has_drive(char drive) const override;
  std::string current_directory_on(char drive) const override;
  void change_directory(std::string_view dos_path) override;
  std::string absolute(std::string_view dos_path) const override;
  EntryStatus status(std::string_view name) override;
  EntryKind kind(std::string_view name) override;
  std::vector<ListedEntry> list(std::string_view dos_pattern) override;
  std::uint64_t free_bytes(std::string_view dos_dir) override;
  std::uint32_t volume_serial(char drive) const override;
  std::unique_ptr<FileReader> open_for_reading(std::string_view name) override;
  std::unique_ptr<FileWriter> open_for_writing(std::string_view name) override;
  std::unique_ptr<FileWriter> open_for_appending(std::string_view name) override;
  std::unique_ptr<FileWriter> open_for_replacing(std::string_view name,
                                                 const EntryStatus* keep = nullptr) override;
  void copy_file(std::string_view from, std::string_view to) override;
  bool link_file(std::string_view from, std::string_view to) override;
  bool may_be_written(std::string_view name) override;
  void sync_files(const std::vector<std::string>& names) override;
  void rename(std::string_view from, std::string_view to) override;
  void replace(std::string_view from, std::string_view to) override;
  void delete_file(std::string_view name) override;
  void make_directory(std::string_view name) override;
  void remove_directory(std::string_view name) override;
  void remove_hidden_entries(std::string_view dos_dir) override;
  ScratchClaim claim_scratch_directory(std::string_view name) override;
  bool is_scratch_directory(std::string_view name) override;
  std::string host_current_directory() const override;
  std::string host_directory_path(std::string_view dos_dir) override;
  std::optional<std::string> dos_path_of_host(const std::string& host_path) const override;
  std::string database_host_path(std::string_view name) override;
  std::string path_to_read(std::string_view name) override;
  std::string path_to_write(std::string_view name) override;

 private:
  // The host paths of a DOS name as an operation needs it. None of them
  // tells the directory index anything: each public operation does that
  // once, as it changes something or hands a path out.
  //
  // The existing regular file `name`. Throws DosError(kPathNotFound) when
  // its directory is missing, kFileNotFound when there is no such file.
  std::string file_to_read(std::string_view name);
  // `name` to be created or emptied; `existed` tells whether it was there.
  // Throws DosError(kPathNotFound), kAccessDenied for no valid DOS name or
  // an entry that is no regular file.
  std::string file_to_write(std::string_view name, bool* existed);
  // The new entry `name`: its directory must exist and hold no entry of
  // that name. Throws DosError(kPathNotFound / kAccessDenied).
  std::string entry_to_create(std::string_view name);
  // The existing host directory of `name`'s last component. Throws
  // DosError(kPathNotFound).
  std::string directory_of(std::string_view name);
  // Opens `name` for writing, emptied or (with `append`) at its end.
  std::unique_ptr<FileWriter> open_writer(std::string_view name, bool append);
  // `fd` holds a file whose name delete_file just removed: small files go
  // to the closer, anything else is closed now.
  void let_go_of_removed(int fd);

  DriveMap drives_;
  // What absolute() gave for texts asked again while the current drive and
  // directories stay (drives_.version()): the layers above and the
  // commands ask it of the same few names many times in a step.
  struct TextHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
  };
  mutable std::unordered_map<std::string, std::string, TextHash, std::equal_to<>> absolutes_;
  mutable std::uint64_t absolutes_version_ = 0;
  // current_directory() as it was last given, while drives_.version() stays.
  mutable std::string current_text_;
  mutable std::uint64_t current_text_version_ = ~std::uint64_t{0};
  // Mutable: finding a name keeps what it learnt (the index's events, the
  // walks it remembers) even where the seam promises not to change anything.
  mutable IndexedLookup lookup_;
  // The hidden names of copies and replacements while they are written.
  TemporaryNames temporaries_;
  // Lets go of deleted files, so that delete_file does not wait for their
  // blocks to be freed; done with them all when this is destroyed.
  std::unique_ptr<BackgroundCloser> closer_ = std::make_unique<BackgroundCloser>();
};

// The host's working directory, where a program was started. Throws
// DosError when it cannot be read.
std::string host_working_directory();

}  // namespace dromlex
