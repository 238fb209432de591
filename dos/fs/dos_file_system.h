#pragma once
// The DOS drives and names on the host file system.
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

#include <cstdint>
#include <ctime>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/dos_error.h"  // describe_errno
#include "common/file_system.h"
#include "dos/fs/background_closer.h"
#include "dos/fs/directory_index.h"
#include "dos/fs/held_files.h"
#include "dos/fs/host_entry.h"
#include "dos/fs/resolved_directories.h"

namespace dromlex {

class DosFileSystem : public FileSystem {
 public:
  // `drives` in the DOS_DRIVES form; empty maps C to "/". Drive roots are
  // made absolute and canonical (realpath) where they exist. The current
  // drive is the first one listed, at its root, until set otherwise. Throws
  // DosError naming the entry when `drives` is malformed. Lookups without
  // case consult `index` (owned by the caller, outliving this) when given;
  // without one they read the directory each time.
  explicit DosFileSystem(std::string_view drives, DirectoryIndex* index = nullptr);

  // DOS_DRIVES from the environment, the current drive and directory from
  // the host working directory (the mapped drive whose root holds it, the
  // longest root winning). Throws DosError with a clear message when the
  // working directory lies on no mapped drive.
  static DosFileSystem from_environment(DirectoryIndex* index = nullptr);

  // Files of one step still held in memory are written to the disk.
  ~DosFileSystem() override;
  DosFileSystem(DosFileSystem&&) = default;
  DosFileSystem& operator=(DosFileSystem&&) = default;

  // Files created from now on under one of `names` (upper case) or with one
  // of `extensions` are held in memory while they exist: the scratch files
  // a program creates, reads and deletes within one step. Every operation
  // of the file seam sees them as files on the disk; a host path handed out
  // for one (and a listing of host paths that takes one in) first writes it
  // to the disk, and so does write_held_files for all of them.
  void hold_in_memory(std::vector<std::string> names, std::vector<std::string> extensions);
  // Writes every held file to the disk, as it must be before a host program
  // starts: the program sees the disk as DOS would have left it. Failures
  // leave a file held; the first is thrown as DosError.
  void write_held_files();

 private:
  // Counts itself in `count` (one of the counters below) while it lives.
  class Counted {
   public:
    explicit Counted(int& count) : count_(count) { ++count_; }
    ~Counted() { --count_; }
    Counted(const Counted&) = delete;
    Counted& operator=(const Counted&) = delete;

   private:
    int& count_;
  };

 public:
  // Code that only reads through the host paths this hands out (lists
  // directories, asks what an entry is, opens files for reading) says so
  // for its length: those paths then leave without the directory index
  // being told that something may have changed.
  class ReadingOnly : Counted {
   public:
    explicit ReadingOnly(const DosFileSystem& fs) : Counted(fs.reading_only_) {}
  };

  // Makes the host directory `host_dir` the current drive and directory.
  // False (nothing changed) when it lies on no mapped drive.
  bool set_current_from_host(const std::string& host_dir);

  bool has_drive(char drive) const;                 // either case
  std::string current_directory(char drive) const;  // throws DosError(kInvalidDrive)

  // Host path of the existing directory `dos_path`, or nullopt.
  std::optional<std::string> host_directory(std::string_view dos_path) const;
  // Host path of the existing regular file `dos_path`, or nullopt.
  std::optional<std::string> host_file(std::string_view dos_path) const;

  // `dos_path` split into its existing host directory and its last
  // component (blanks before the dot dropped, case as typed; empty for a
  // drive root). nullopt when the directory does not exist or the drive is
  // invalid. Components that are no valid DOS names are never reached.
  struct Split {
    std::string host_dir;
    std::string name;
  };
  std::optional<Split> split(std::string_view dos_path) const;

  // The host path of the entry `name` inside `host_dir`, or nullopt; any
  // kind of entry. The same spelling wins, then the upper-case one, the
  // lower-case one, and the first other one equal without case in byte
  // order. nullopt for a name that is no valid DOS name.
  std::optional<std::string> find_entry(const std::string& host_dir, std::string_view name) const;

  // Entries of `host_dir` whose names are valid DOS names matching the DOS
  // pattern, regular files and directories only ("." and ".." excluded),
  // sorted by name ("*.*" for all). Names are upper case; of several host
  // spellings of one name, the one find_entry takes is listed.
  struct Entry {
    std::string name;
    std::string host_path;
    bool is_directory = false;
    std::uint64_t size = 0;
    std::time_t modified = 0;
  };
  std::vector<Entry> list(const std::string& host_dir, std::string_view pattern) const;

  // The host names in `host_dir` that equal `upper_name` without case
  // (through the directory index when there is one).
  std::vector<std::string> host_names_folding_to(const std::string& host_dir,
                                                 const std::string& upper_name) const;

  // Free bytes on the file system that holds `host_dir`.
  std::uint64_t free_bytes(const std::string& host_dir) const;

  // Host path of the root of `drive`. Throws DosError(kInvalidDrive).
  std::string host_root(char drive) const;
  // The DOS form of a host path that lies on a mapped drive, else nullopt.
  std::optional<std::string> dos_path_of_host(const std::string& host_path) const override;

  // FileSystem
  char current_drive() const override;
  void set_current_drive(char drive) override;
  std::string current_directory() const override;
  void change_directory(std::string_view dos_path) override;
  std::string absolute(std::string_view dos_path) const override;
  EntryStatus status(std::string_view name) override;
  std::vector<ListedEntry> list(std::string_view dos_pattern) override;
  std::unique_ptr<FileReader> open_for_reading(std::string_view name) override;
  std::unique_ptr<FileWriter> open_for_writing(std::string_view name) override;
  std::unique_ptr<FileWriter> open_for_appending(std::string_view name) override;
  std::unique_ptr<FileWriter> open_for_replacing(std::string_view name,
                                                 const EntryStatus* keep = nullptr) override;
  void copy_file(std::string_view from, std::string_view to) override;
  bool link_file(std::string_view from, std::string_view to) override;
  bool may_be_written(std::string_view name) override;
  void sync_file(std::string_view name) override;
  void rename(std::string_view from, std::string_view to) override;
  void replace(std::string_view from, std::string_view to) override;
  void delete_file(std::string_view name) override;
  void make_directory(std::string_view name) override;
  void remove_directory(std::string_view name) override;
  void remove_hidden_entries(std::string_view dos_dir) override;
  std::string host_current_directory() const override;
  std::string host_directory_path(std::string_view dos_dir) override;
  std::string database_host_path(std::string_view name) override;
  std::string path_to_read(std::string_view name) override;
  std::string path_to_write(std::string_view name) override;

 private:
  struct Drive {
    std::string root;                  // host path, no trailing "/" but for "/"
    std::vector<std::string> current;  // directory below the root, host spelling
  };
  // A drive and a directory or entry below its root, as components.
  struct Location {
    char drive;
    std::vector<std::string> components;
    bool on_current_drive = false;        // the path names no drive
    bool from_current_directory = false;  // the path does not start at the root
  };
  // `dos_path` resolved lexically against the current drive and
  // directories (components as typed); nullopt for an invalid drive.
  std::optional<Location> locate(std::string_view dos_path) const;
  // The drive whose root holds `host_path` (longest root winning) and the
  // components below it in the host's spelling; nullopt when on no drive.
  std::optional<Location> locate_host(const std::string& host_path) const;
  const Drive& drive(char letter) const;  // throws DosError(kInvalidDrive)
  // An entry of a host directory: its spelling and what it is (a link is
  // `other`, not what it points to).
  struct HostName {
    std::string name;
    HostKind kind;
  };
  // The host spelling and kind of the valid DOS name `name` inside `dir`:
  // the same spelling when it exists, else the preferred one that equals it
  // without case. From the directory index when it trusts `dir` (no host
  // call at all, but one lstat the first time a name is asked). Else the
  // same, upper-case and lower-case spellings cost one lstat each, and only
  // when none exists are the directory's names consulted (through the
  // index, so a large directory is not read for every new file).
  std::optional<HostName> find_host_name(const std::string& dir, std::string_view name) const;
  std::optional<HostName> indexed_host_name(const std::string& dir,
                                            const DirectoryIndex::Names& names,
                                            std::string_view name, const std::string& wanted) const;
  // walk_directories answered by the directory index, when it trusts every
  // directory on the way (the directory and the host spellings on the way;
  // none when a component is missing or no directory); nullopt when the
  // host must be asked.
  std::optional<std::optional<ResolvedDirectories::Resolved>> walk_indexed(
      const std::string& root, const std::vector<std::string>& components, std::size_t count) const;
  // The same, remembered in resolved_ while the index's generation stays
  // (nullptr inside when there is no such directory).
  std::optional<const ResolvedDirectories::Resolved*> walk_remembered(
      const std::string& root, const std::vector<std::string>& components, std::size_t count) const;
  std::optional<std::string> walk_directories(
      const std::string& root, const std::vector<std::string>& components, std::size_t count,
      std::vector<std::string>* host_names,
      const ResolvedDirectories::Resolved** remembered = nullptr) const;
  using Reading = ResolvedDirectories::Reading;
  // What `dos_path` so read named as resolved_ keeps it, when the index
  // (brought up to date) and the current directories are as they were;
  // nullptr otherwise.
  const ResolvedDirectories::TypedPath* remembered_typed(Reading reading,
                                                         std::string_view dos_path) const;
  // Whether the path `typed` stands for is read the same against the
  // current drive and directories as when it was remembered.
  bool reads_the_same(const ResolvedDirectories::TypedPath& typed) const;
  // Keeps what `dos_path`, located at `where`, named when the walk gave a
  // `remembered` directory (nullptr: nothing to keep).
  void remember_typed(Reading reading, std::string_view dos_path, const Location& where,
                      const ResolvedDirectories::Resolved* remembered, std::string name) const;
  // Makes `host_names` the current directory of the drive `letter`.
  void set_current_directory(char letter, const std::vector<std::string>& host_names);
  std::optional<std::string> regular_file(const std::string& dir, std::string_view name) const;
  // The host paths of a copy or link of the file `from` to `to`, inside a
  // changing operation (held files already written out). Throws as
  // path_to_read for `from`, as path_to_write for `to`.
  struct HostTransfer {
    std::string source;
    std::string target_dir;
    std::string target;
  };
  HostTransfer host_transfer(std::string_view from, std::string_view to);
  // The host path of the new entry `name`: the directory must exist and
  // hold no entry of that name. Throws DosError(kPathNotFound /
  // kAccessDenied).
  std::string path_to_create(std::string_view name) const;

  // The directory index is told when this process may have changed a
  // directory: after each changing operation, and whenever a host path
  // leaves for code that may change something through it. Paths passed
  // between the parts of one of the interface's own operations (`Inside`)
  // do not count.
  class Inside : Counted {
   public:
    explicit Inside(const DosFileSystem& fs) : Counted(fs.inside_), fs_(fs) {}

   protected:
    const DosFileSystem& fs_;
  };
  // A call that hands out a host path: the index is told as the path
  // leaves, at the call's end.
  class HandOut {
   public:
    explicit HandOut(const DosFileSystem& fs) : fs_(fs) {}
    ~HandOut() { fs_.handed_out(); }
    HandOut(const HandOut&) = delete;
    HandOut& operator=(const HandOut&) = delete;

   private:
    const DosFileSystem& fs_;
  };
  // An operation that changes a directory: the index is told at its end,
  // whether it succeeded or not.
  class Changing : public Inside {
   public:
    using Inside::Inside;
    ~Changing() { fs_.changed(); }
  };
  void handed_out() const;
  void changed() const;
  // path_to_write; `existed` tells whether the entry was there.
  std::string writable_path(std::string_view name, bool* existed);

  // The held file `name` (as typed) in the host directory `dir`, or nullptr.
  std::shared_ptr<HeldFile> held_file(const std::string& dir, std::string_view name) const;
  // Writes the held file `name` in `dir` to the disk, if there is one.
  void write_out(const std::string& dir, std::string_view name) const;
  // A writer of a held file for `name` in `dir` when it is one to hold (or
  // is held), else nullptr. `empty` empties it ("open for writing").
  std::unique_ptr<FileWriter> held_writer(const std::string& dir, std::string_view name, bool empty);
  std::unique_ptr<FileWriter> held_writer_for(std::string_view name, bool empty);
  // open_for_writing (emptied) or open_for_appending.
  std::unique_ptr<FileWriter> open_writer(std::string_view name, bool append);
  // write_out for the DOS path `name`.
  void write_out_named(std::string_view name);

  DirectoryIndex* index_;
  mutable ResolvedDirectories resolved_;
  std::shared_ptr<HeldFiles> held_ = std::make_shared<HeldFiles>();
  // `fd` holds a file whose name delete_file just removed: small files go
  // to the closer, anything else is closed now.
  void let_go_of_removed(int fd);
  // Lets go of deleted files, so that delete_file does not wait for their
  // blocks to be freed; done with them all when this is destroyed.
  std::unique_ptr<BackgroundCloser> closer_ = std::make_unique<BackgroundCloser>();
  mutable int inside_ = 0;
  mutable int reading_only_ = 0;
  std::map<char, Drive> drives_;
  char current_drive_ = 'C';
};

}  // namespace dromlex
