#pragma once
// The file seam: everything the programs do with files and directories goes
// through this interface, so that the steps never touch the host and tests
// can put a stand-in in its place (one that fails a chosen operation, for
// instance).
//
// Names are DOS paths: drive letters, "\" (or "/"), "." and "..", relative
// to the current drive and directory; lookups ignore case; new files and
// directories get upper-case names. Only regular files and directories are
// seen. Failures are DosError with the description DOS gave: kFileNotFound,
// kPathNotFound (a directory on the way is missing), kAccessDenied (refused,
// no valid name, in the way), kDiskFull, kInvalidDrive ("Invalid drive
// specification"). The DOS stand-in (dos/fs/dos_file_system.h) is the real
// implementation.

#include <cstddef>
#include <cstdint>
#include <ctime>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace dromlex {

// Where no read lease can be had, a file whose content changed within this
// many seconds of the host's clock may still be being written.
inline constexpr int kRecentChangeSeconds = 10;

enum class EntryKind { missing, file, directory };

// What claim_scratch_directory found under the name it was given.
enum class ScratchClaim {
  ready,                 // the scratch directory: made now, or left by an earlier run
  file_in_the_way,       // a regular file has the name
  link_in_the_way,       // a symbolic link (or a device, FIFO, socket) has it
  directory_in_the_way,  // a directory that no run made, or one on another disk
};

// Which file an entry is: two names with the same identity are one file.
struct FileIdentity {
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  friend bool operator==(const FileIdentity&, const FileIdentity&) = default;
};

// What a name stands for, as one look at it saw it.
struct EntryStatus {
  EntryKind kind = EntryKind::missing;
  std::uint64_t size = 0;     // bytes, files only
  std::timespec modified{};   // last change of the content
  std::timespec changed{};    // last change of the content or the entry itself
  FileIdentity identity;
  unsigned permissions = 0;   // host permission bits, which a copy keeps
};

// True when `a` and `b` are both of `kind` and are one entry on the host
// (the same device and inode), whatever names they were looked up by.
inline bool same_entry(const EntryStatus& a, const EntryStatus& b, EntryKind kind) {
  return a.kind == kind && b.kind == kind && a.identity == b.identity;
}

// True when `after` is the regular file `before` was, with the same size and
// modification time: as far as a look can tell, nobody wrote it between.
inline bool same_content(const EntryStatus& before, const EntryStatus& after) {
  return same_entry(before, after, EntryKind::file) && before.size == after.size &&
         before.modified.tv_sec == after.modified.tv_sec && before.modified.tv_nsec == after.modified.tv_nsec;
}

// One entry of a directory listing.
struct ListedEntry {
  std::string name;  // upper case
  bool is_directory = false;
  std::uint64_t size = 0;
  std::time_t modified = 0;
};

// Bytes of a file opened for reading, from its first one on.
class FileReader {
 public:
  virtual ~FileReader() = default;
  // Up to `size` bytes into `buffer`; 0 at the end of the file. Throws
  // DosError when the host cannot read.
  virtual std::size_t read(char* buffer, std::size_t size) = 0;
  // Everything from here to the end of the file.
  std::string read_rest();
};

// A reader of bytes held in memory.
class StringFileReader : public FileReader {
 public:
  explicit StringFileReader(std::string bytes) : bytes_(std::move(bytes)) {}
  std::size_t read(char* buffer, std::size_t size) override;

 private:
  std::string bytes_;
  std::size_t pos_ = 0;
};

// Bytes into a file opened for writing or appending.
class FileWriter {
 public:
  // Closes without reporting failures; what was written stays, but for a
  // writer from open_for_replacing, which leaves the old file as it was.
  virtual ~FileWriter() = default;
  // Writes all of `bytes`. Throws DosError(kDiskFull) when the disk is
  // full, other DosErrors as the host refuses.
  virtual void write(std::string_view bytes) = 0;
  // Ends the writing; the data is complete on disk (not synced, but for a
  // writer from open_for_replacing) when it returns. Throws
  // DosError(kDiskFull) when it could not all be written. Later calls do
  // nothing.
  virtual void close() = 0;
};

class FileSystem {
 public:
  virtual ~FileSystem() = default;

  // --- Current drive and directory; absolute paths.

  virtual char current_drive() const = 0;  // upper case
  // Makes `drive` (either case) the current drive; its own current
  // directory stays. Throws DosError(kInvalidDrive).
  virtual void set_current_drive(char drive) = 0;
  // "C:\BBS": the current drive and its current directory, upper case, no
  // trailing backslash but for a root ("C:\").
  virtual std::string current_directory() const = 0;
  // Whether `drive` (either case) is a drive.
  virtual bool has_drive(char drive) const = 0;
  // "D:\FILES": the current directory of `drive` (either case), in the form
  // current_directory() gives for the current drive. Throws
  // DosError(kInvalidDrive).
  virtual std::string current_directory_on(char drive) const = 0;
  // Makes the directory `dos_path` current on its drive; the current drive
  // does not change. Throws DosError(kPathNotFound).
  virtual void change_directory(std::string_view dos_path) = 0;
  // The absolute DOS form of `dos_path` ("C:\FD\IN\FILE.ZIP"): resolved
  // against the current drive and directories, "." and ".." folded, blanks
  // before dots dropped, upper case. Whether it exists does not matter.
  // Throws DosError(kInvalidDrive).
  virtual std::string absolute(std::string_view dos_path) const = 0;

  // --- Entries and listings.

  // What `name` is: a regular file (a link as the last component is not
  // one), a directory (a link to one counts), or missing (also when its
  // directory or drive does not exist). Never throws.
  virtual EntryStatus status(std::string_view name) = 0;
  // What status(name).kind would say, without what else a status costs
  // (its size and times): where the kind of an entry is known, no host call
  // at all. Never throws.
  virtual EntryKind kind(std::string_view name) { return status(name).kind; }
  // The regular files and directories of a directory whose valid DOS names
  // match the pattern, sorted by name: `dos_pattern` is a directory and a
  // pattern ("C:\FD\IN\*.TIC"; "*" and "?" as DOS reads them; "." and ".."
  // never listed). A pattern without wildcards lists at most that entry.
  // Throws DosError(kPathNotFound) when the directory does not exist,
  // kInvalidDrive.
  virtual std::vector<ListedEntry> list(std::string_view dos_pattern) = 0;

  bool is_file(std::string_view name) { return kind(name) == EntryKind::file; }
  bool is_directory(std::string_view name) { return kind(name) == EntryKind::directory; }

  // --- The disks.

  // Free bytes on the disk that holds the directory `dos_dir`. Throws
  // DosError(kPathNotFound) when there is no such directory.
  virtual std::uint64_t free_bytes(std::string_view dos_dir) = 0;
  // A number that tells the disk of `drive` from others and stays the same
  // from run to run: DIR's volume serial number. Throws
  // DosError(kInvalidDrive).
  virtual std::uint32_t volume_serial(char drive) const = 0;

  // --- Contents.

  // "open for reading" of the regular file `name`. Throws
  // DosError(kFileNotFound) when there is no such regular file,
  // kPathNotFound when its directory does not exist, kAccessDenied when
  // the host refuses.
  virtual std::unique_ptr<FileReader> open_for_reading(std::string_view name) = 0;
  // "open for writing": created (upper case) or emptied. Throws
  // DosError(kPathNotFound) when the directory does not exist,
  // kAccessDenied when the name is a directory, no valid DOS name or may
  // not be written, kDiskFull when no file can be created.
  virtual std::unique_ptr<FileWriter> open_for_writing(std::string_view name) = 0;
  // "open for appending": created when missing, writing goes on after the
  // last byte. Throws as open_for_writing.
  virtual std::unique_ptr<FileWriter> open_for_appending(std::string_view name) = 0;
  // A new content for `name`, which replaces the old one in one step: the
  // bytes go to a temporary file beside it that no listing shows, and
  // close() syncs that to the disk, renames it over `name` and syncs the
  // directory, so that even a power cut leaves the old file or the new one. When `keep` is given, the new file
  // gets its permissions and modification time first (a copy keeps them).
  // When a write or close fails, or the writer goes unclosed, the temporary
  // file is removed and `name` is as before. Throws as open_for_writing.
  virtual std::unique_ptr<FileWriter> open_for_replacing(std::string_view name,
                                                         const EntryStatus* keep = nullptr) = 0;

  // Copies the regular file `from` to `to`, keeping its permissions and
  // times. The copy is complete and synced to the disk under a temporary
  // name beside `to` (that no listing shows) before it takes the place of
  // `to` in one step, so a failed copy (or a power cut) leaves `to` as it
  // was and nothing else behind. Throws
  // DosError for `from` as open_for_reading, for `to` as open_for_writing,
  // kDiskFull when the copy does not fit.
  virtual void copy_file(std::string_view from, std::string_view to) = 0;
  // Gives the regular file `from` the second name `to` (no byte copied),
  // replacing a file `to` in one step. False, with nothing changed, where
  // the host cannot link the two (another file system, a refusal of any
  // kind, `to` a directory or no valid name): the caller copies instead.
  // `to` must not already be a name of `from`.
  virtual bool link_file(std::string_view from, std::string_view to) = 0;

  // --- Other writers, and the disk.

  // True when another process may still be writing the regular file
  // `name`: it refuses a read lease (some process has it open for
  // writing), or, where no lease can be had (another owner's file and no
  // right to lease it, a file system without leases), its content changed
  // less than kRecentChangeSeconds ago. A file renamed into place by a
  // writer that closed it first is free at once. False for a name that is
  // no regular file. Never throws.
  virtual bool may_be_written(std::string_view name) = 0;
  // Puts the regular files `names` and the directory entries that name them
  // on the disk: after a power cut each name still holds its bytes. Each
  // file system that holds one is synced whole, once, so a batch costs one
  // flush, not one per file. Throws DosError as open_for_reading for a
  // name, or the host's failure to write them out (kDiskFull,
  // kAccessDenied).
  virtual void sync_files(const std::vector<std::string>& names) = 0;

  // --- Names.

  // Renames the regular file `from` to `to` (which may lie in another
  // directory of the same drive); never replaces. Throws
  // DosError(kFileNotFound / kPathNotFound) for `from` as for reading,
  // kPathNotFound when the directory of `to` does not exist, kAccessDenied
  // when `to` exists or is no valid DOS name or the host refuses.
  virtual void rename(std::string_view from, std::string_view to) = 0;
  // Renames the regular file `from` to `to`, replacing a file `to` in one
  // step (a file written beside the old one takes its place atomically).
  // Throws as rename, but an existing file `to` is no failure;
  // kAccessDenied when `to` is a directory.
  virtual void replace(std::string_view from, std::string_view to) = 0;
  // Removes the regular file `name`: the name is gone when this returns,
  // the space the file held may come back a moment later. Throws
  // DosError(kFileNotFound / kPathNotFound) as for reading, kAccessDenied
  // when refused.
  virtual void delete_file(std::string_view name) = 0;
  // Creates the directory `name` (upper case). Throws
  // DosError(kPathNotFound) when its parent does not exist, kAccessDenied
  // when an entry of that name exists, the name is no valid DOS name or
  // the host refuses, kDiskFull.
  virtual void make_directory(std::string_view name) = 0;
  // Removes the empty directory `name` (a scratch directory's mark does not
  // count). Throws DosError(kPathNotFound) when there is no such directory,
  // kAccessDenied when it is not empty, is current on its drive or the host
  // refuses.
  virtual void remove_directory(std::string_view name) = 0;
  // Removes from the directory `dos_dir` every entry that DOS does not see
  // (names that are no valid DOS names, links, devices), directories with
  // all they hold; a link itself goes, never what it points to. A scratch
  // directory's mark stays. Failures are ignored; a missing directory holds
  // nothing.
  virtual void remove_hidden_entries(std::string_view dos_dir) = 0;

  // --- Scratch directories: directories that a run makes for work of its
  // own, to be emptied whatever they hold, and known again by a mark that
  // DOS does not see, so that a later run empties what a killed one left.

  // Makes `name` the scratch directory: when missing, it is made (upper
  // case) and marked; a directory is taken when it is marked, or empty
  // (then marked: a run stopped while removing it leaves it so). Anything
  // else under the name is in the way and is left as it is: a file, a
  // symbolic link (to a directory too), a directory with other contents or
  // on another disk than its parent. Throws DosError as make_directory when
  // it must be made and cannot, kDiskFull when it cannot be marked.
  virtual ScratchClaim claim_scratch_directory(std::string_view name) = 0;
  // True when `name` is a scratch directory that claim_scratch_directory
  // took: a directory itself (no link), on its parent's disk, marked. Never
  // throws.
  virtual bool is_scratch_directory(std::string_view name) = 0;

  // --- Where the host itself must be given a path.

  // Puts on the disk whatever was written through this seam and is not
  // there yet (files of one step kept in memory), as it must be before a
  // host program starts: the program sees the disk as DOS would have left
  // it. A file the disk refuses stays where it is, as DOS would not have had
  // it either. Nothing to do for a seam that writes everything at once.
  virtual void flush_for_host_program() {}

  // Host path of the current directory: the working directory of an
  // outside program.
  virtual std::string host_current_directory() const = 0;
  // Host path of the existing directory `dos_dir`, for records that
  // programs on the host read (the file base keeps where its files lie).
  // Throws DosError(kPathNotFound).
  virtual std::string host_directory_path(std::string_view dos_dir) = 0;
  // The DOS form of a host path that lies on a drive ("C:\FILES\GAMES"),
  // else nullopt: the way back from such a record.
  virtual std::optional<std::string> dos_path_of_host(const std::string& host_path) const = 0;
  // Host path at which a database engine (SQLite) that opens its files
  // itself keeps the database `name`: the existing entry, else the upper
  // case name in the existing directory. Throws DosError(kPathNotFound),
  // kAccessDenied when the name is a directory or no valid DOS name.
  virtual std::string database_host_path(std::string_view name) = 0;
  // Host path of the existing regular file `name`, for handing it to the
  // host (an outside program's redirected input). Throws as
  // open_for_reading.
  virtual std::string path_to_read(std::string_view name) = 0;
  // Host path at which `name` is to be created or emptied, for handing it
  // to the host (an outside program's redirected output). Throws as
  // open_for_writing.
  virtual std::string path_to_write(std::string_view name) = 0;
};

}  // namespace dromlex
