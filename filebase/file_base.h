#pragma once
// The board's file base: the SQLite database FILEBASE.DB with the file-base
// areas (by number) and the files entered in them. The BBS reads the same
// database while we write it, so the database runs in WAL mode: readers
// never block the writer, and commits are not flushed to disk one by one
// (synchronous=NORMAL: a crash may lose the last commits, never corrupt the
// base). The log is folded back into FILEBASE.DB as it grows and when the
// program closes the base, so that FILEBASE.DB alone, copied or backed up
// after a run, holds everything. A lock held by another
// writer is waited for up to the busy timeout, then FileBaseError says the
// base is locked.
//
// Every change is made inside a Transaction; a Transaction that is not
// committed is rolled back, so a failed command changes nothing.

#include <cstdint>
#include <ctime>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "filebase/sqlite_statement.h"  // FileBaseError

namespace dromlex {

// One file of the file base.
struct FileEntry {
  int area = 0;
  std::string name;         // 8.3 DOS name, upper case; unique within its area
  // The DOS directory the file lies in ("C:\FILES\GAMES"), as the import
  // named it: resolved through the drives of the run that uses it, so a
  // copied or moved board deletes in its own tree. An entry of a base from
  // before DOS directories were kept may hold a host directory that lies on
  // no drive ("/..."): it names no DOS directory.
  std::string dos_dir;
  std::uint64_t size = 0;   // bytes
  std::time_t date = 0;     // modification time, seconds since the epoch
  std::string uploader;     // empty when none was given
  std::string description;  // bytes exactly as imported (code page 437)
};

// A file whose entry a kill has removed and that is to be deleted: until
// it is, the base names it, so that a program killed in between leaves the
// deletion to the next program that writes the base, never a file of the
// area without an entry for good.
struct PendingDeletion {
  std::string dos_path;  // "C:\FILES\GAMES\OLD.ZIP"
  // The file it was, so that another one of that name since is not deleted
  // (a new file may get a freed inode number again).
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  std::uint64_t size = 0;
  std::int64_t modified_ns = 0;  // last change of the content, in nanoseconds since the epoch
  bool operator==(const PendingDeletion&) const = default;
};

class FileBase {
 public:
  static constexpr const char* kFileName = "FILEBASE.DB";
  static constexpr int kDefaultBusyTimeoutMs = 5000;

  // Opens the file base at `host_path`; when `create` is set a missing one is
  // created with an empty schema, otherwise a missing one is a
  // FileBaseError. Waits up to `busy_timeout_ms` for another writer's lock.
  FileBase(const std::string& host_path, bool create, int busy_timeout_ms = kDefaultBusyTimeoutMs);
  // Folds the log back into FILEBASE.DB (waiting for readers up to the
  // busy timeout); failures are ignored, the log then stays for later.
  ~FileBase();
  FileBase(const FileBase&) = delete;
  FileBase& operator=(const FileBase&) = delete;

  // The bytes of a new, empty file base (its schema, no areas), for a
  // creator that puts them on the disk whole. Throws FileBaseError when
  // SQLite cannot make them.
  static std::string empty_image();

  // True for a base written before entries kept their DOS directory: its
  // entries hold host directories, and migrate_directories must run before
  // anything else is read or written.
  bool holds_host_directories();
  // Turns the host directory of every entry into the DOS directory that
  // `dos_dir_of` gives for it (the drives of the migrating run); one it
  // gives none for is kept as it is. One transaction; afterwards the base
  // holds DOS directories.
  void migrate_directories(const std::function<std::optional<std::string>(const std::string&)>& dos_dir_of);

  // One change, or one consistent read. A write transaction takes the write
  // lock at once (waiting up to the busy timeout); commit() makes the change,
  // destruction without it rolls it back.
  class Transaction {
   public:
    Transaction(SqliteConnection& connection, bool write);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    void commit();

   private:
    SqliteConnection& connection_;
    bool open_ = true;
  };
  Transaction begin() { return Transaction(db_, true); }
  Transaction begin_read() { return Transaction(db_, false); }

  bool has_area(int area);
  std::vector<int> areas();  // ascending
  // The files of `area`, sorted by name.
  std::vector<FileEntry> entries(int area);

  // Makes `area` known (nothing when it is already).
  void add_area(int area);
  // Enters `entry` in its area (which must be known), replacing the entry
  // of the same name without case.
  void put(const FileEntry& entry);
  // Removes the entry `name` (without case) from `area`; nothing when absent.
  void remove(int area, const std::string& name);

  // Notes (in a write transaction) that `deletion` is to be made.
  void note_pending_deletion(const PendingDeletion& deletion);
  // Forgets the pending deletion of `dos_path`; nothing when none is noted.
  void forget_pending_deletion(const std::string& dos_path);
  // The deletions noted and not yet forgotten, by path.
  std::vector<PendingDeletion> pending_deletions();

  // The DOS directory of the area's latest import: the area directory its
  // files are placed in now. An older entry may name another one (the
  // area's directory was moved). nullopt before the first import that kept
  // it.
  std::optional<std::string> area_directory(int area);
  // Keeps `dos_dir` as the directory of `area` (which must be known).
  void set_area_directory(int area, const std::string& dos_dir);

 private:
  void create_schema_if_new();
  // Adds the table of area directories to a base written before it was
  // kept; a base that cannot be written goes without it.
  void add_area_directories();
  bool has_area_directories();
  bool has_pending_deletions_table();

  SqliteConnection db_;
};

}  // namespace dromlex
