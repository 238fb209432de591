/*
 * Keeps file areas and their entries in an SQLite database, reached through one connection.
 * Opening brings a new base to the current schema, but leaves a version 1 base as it is until
 * migrate_directories() is called. A caller whose changes must hold together puts them inside a
 * Transaction, which rolls back unless commit() succeeds. The tables for area directories and
 * pending deletions may be missing, so the methods that read them look for the table first.
 */
#include "filebase/file_base.h"

#include "common/text_case.h"

namespace dromlex {

namespace {

// 1: entries kept their host directory (host_dir); 2: their DOS directory.
constexpr int kSchemaVersion = 2;
constexpr int kHostDirectoryVersion = 1;

// Names are TEXT (ASCII, upper case); everything that may hold 8-bit bytes
// is a BLOB, so that SQLite never treats it as UTF-8.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS areas ("
    "  number INTEGER PRIMARY KEY);"
    "CREATE TABLE IF NOT EXISTS files ("
    "  area INTEGER NOT NULL REFERENCES areas(number),"
    "  name TEXT NOT NULL,"
    "  dos_dir BLOB NOT NULL,"
    "  size INTEGER NOT NULL,"
    "  date INTEGER NOT NULL,"
    "  uploader BLOB NOT NULL,"
    "  description BLOB NOT NULL,"
    "  PRIMARY KEY (area, name)) WITHOUT ROWID;"
    "PRAGMA user_version = 2;";

// Kept beside the version-2 schema, which older programs still read and
// write as before: they ignore a table they do not know.
constexpr const char* kAreaDirectories =
    "CREATE TABLE IF NOT EXISTS area_directories ("
    "  area INTEGER PRIMARY KEY REFERENCES areas(number),"
    "  dos_dir BLOB NOT NULL);";

// SQLite gives 0 for a database in which the number was never set, which is how a new base is
// recognised.
int schema_version(SqliteConnection& db) {
  SqliteStatement statement(db, "PRAGMA user_version");
  return statement.step() ? static_cast<int>(statement.column_int(0)) : 0;
}

}  // namespace

FileBase::FileBase(const std::string& host_path, bool create, int busy_timeout_ms)
    : db_(host_path, create, busy_timeout_ms) {
  // WAL lets others read while one program writes, and the mode is stored in the file. The two
  // settings below belong to the connection, so they are made at each opening.
  db_.execute("PRAGMA journal_mode = WAL");
  db_.execute("PRAGMA synchronous = NORMAL");
  // Makes SQLite enforce REFERENCES: an area must be added with add_area() before put() or
  // set_area_directory() can name it.
  db_.execute("PRAGMA foreign_keys = ON");
  // SQLite's own checkpoint at close is off: the base is closed once per
  // program (the in-process rafile commands of a run share one open base),
  // and the destructor folds the whole log back into FILEBASE.DB, so that
  // the file alone holds everything once no program has it open.
  sqlite3_db_config(db_.handle(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  create_schema_if_new();
}

// Builds the schema in a memory database and returns the bytes that a file with it would hold. The
// image has version 2 but no area_directories table; the first opening adds that.
std::string FileBase::empty_image() {
  sqlite3* db = nullptr;
  std::string image;
  if (sqlite3_open(":memory:", &db) == SQLITE_OK && sqlite3_exec(db, kSchema, nullptr, nullptr, nullptr) == SQLITE_OK) {
    sqlite3_int64 size = 0;
    if (unsigned char* bytes = sqlite3_serialize(db, "main", &size, 0)) {
      image.assign(reinterpret_cast<const char*>(bytes), static_cast<std::size_t>(size));
      // The serialized copy belongs to the caller and must be freed with SQLite's own function.
      sqlite3_free(bytes);
    }
  }
  sqlite3_close(db);
  // An SQLite file starts with a header of 100 bytes. A failure in a step above leaves the image
  // empty, so this one test catches them all and also covers the two writes below.
  if (image.size() < 100) throw FileBaseError("cannot make an empty file base");
  // Its header's read and write versions 2: a base in WAL mode from its
  // first opening, which then needs no rollback journal to switch.
  image[18] = 2;
  image[19] = 2;
  return image;
}

FileBase::~FileBase() {
  // Runs while db_ is still open, as members are destroyed after this body. The result is ignored
  // because a destructor must not throw; if others are still using the base, the log stays for a
  // later checkpoint.
  sqlite3_exec(db_.handle(), "PRAGMA wal_checkpoint(TRUNCATE)", nullptr, nullptr, nullptr);
}

bool FileBase::holds_host_directories() { return schema_version(db_) == kHostDirectoryVersion; }

void FileBase::migrate_directories(
    const std::function<std::optional<std::string>(const std::string&)>& dos_dir_of) {
  // The write lock is taken before the version is read, so no other program can migrate between
  // the check and the rename. The early return rolls back a transaction that changed nothing.
  Transaction transaction(db_, true);
  if (schema_version(db_) != kHostDirectoryVersion) return;  // another rafile did it
  db_.execute("ALTER TABLE files RENAME COLUMN host_dir TO dos_dir");
  // The directories are collected first, so that the query is finished before the updates change
  // the table it reads. Each is translated once: 500 files in 3 directories need 3 calls and at
  // most 3 updates.
  std::vector<std::string> host_dirs;
  {
    SqliteStatement statement(db_, "SELECT DISTINCT dos_dir FROM files");
    while (statement.step()) host_dirs.push_back(statement.column_bytes(0));
  }
  for (const std::string& host_dir : host_dirs) {
    std::optional<std::string> dos_dir = dos_dir_of(host_dir);
    // A directory without a translation keeps its old text in the renamed column.
    if (!dos_dir) continue;
    // SQLite never finds a TEXT value equal to a BLOB; the cast makes the bytes match whichever
    // way the directory was stored.
    SqliteStatement(db_, "UPDATE files SET dos_dir = ?1 WHERE CAST(dos_dir AS BLOB) = ?2")
        .bind_blob(1, *dos_dir)
        .bind_blob(2, host_dir)
        .run();
  }
  // Part of the same transaction, so the new version number appears together with the translated
  // directories or not at all.
  db_.execute("PRAGMA user_version = 2");
  transaction.commit();
}

bool FileBase::has_area_directories() {
  SqliteStatement statement(db_, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'area_directories'");
  return statement.step();
}

void FileBase::add_area_directories() {
  if (has_area_directories()) return;
  try {
    Transaction transaction(db_, true);
    // If another program made the table since the check above, IF NOT EXISTS turns this into
    // nothing.
    db_.execute(kAreaDirectories);
    transaction.commit();
  } catch (const FileBaseError&) {
    // Read-only or locked: the directories are unknown, as before.
  }
}

// No value can mean two things: the base has no such table, or the area has no row in it.
std::optional<std::string> FileBase::area_directory(int area) {
  if (!has_area_directories()) return std::nullopt;
  SqliteStatement statement(db_, "SELECT dos_dir FROM area_directories WHERE area = ?1");
  statement.bind(1, area);
  if (!statement.step()) return std::nullopt;
  return statement.column_bytes(0);
}

void FileBase::set_area_directory(int area, const std::string& dos_dir) {
  // The table can be missing after a read-only or locked opening, or in a base opened at version
  // 1. Unlike at opening, an error here is passed on, since the caller asked for a change.
  if (!has_area_directories()) db_.execute(kAreaDirectories);
  SqliteStatement(db_, "INSERT OR REPLACE INTO area_directories (area, dos_dir) VALUES (?1, ?2)")
      .bind(1, area)
      .bind_blob(2, dos_dir)
      .run();
}

void FileBase::create_schema_if_new() {
  int version = schema_version(db_);
  if (version == kSchemaVersion) return add_area_directories();
  if (version == kHostDirectoryVersion) return;
  if (version > kSchemaVersion) {
    throw FileBaseError("the file base was written by a newer rafile");
  }
  // The version read above may be out of date by now. Of two programs that open a new base
  // together, the second waits for this lock, finds version 2 and commits without a change.
  Transaction transaction(db_, true);
  if (schema_version(db_) == 0) {  // another rafile may have won
    db_.execute(kSchema);
    db_.execute(kAreaDirectories);
  }
  transaction.commit();
}

FileBase::Transaction::Transaction(SqliteConnection& connection, bool write)
    : connection_(connection) {
  // IMMEDIATE takes the write lock at once instead of at the first change. The plain form is for
  // reading: its queries see one state of the base. SQLite does not allow one BEGIN inside
  // another, so transactions must not be nested.
  connection_.execute(write ? "BEGIN IMMEDIATE" : "BEGIN");
}

FileBase::Transaction::~Transaction() {
  // Goes past execute(), so that a failing rollback cannot throw out of the destructor.
  if (open_) sqlite3_exec(connection_.handle(), "ROLLBACK", nullptr, nullptr, nullptr);
}

void FileBase::Transaction::commit() {
  connection_.execute("COMMIT");
  // Reached only when COMMIT succeeded; if it throws, open_ stays true and the destructor rolls
  // back.
  open_ = false;
}

bool FileBase::has_area(int area) {
  SqliteStatement statement(db_, "SELECT 1 FROM areas WHERE number = ?1");
  return statement.bind(1, area).step();
}

std::vector<int> FileBase::areas() {
  SqliteStatement statement(db_, "SELECT number FROM areas ORDER BY number");
  std::vector<int> numbers;
  while (statement.step()) numbers.push_back(static_cast<int>(statement.column_int(0)));
  return numbers;
}

std::vector<FileEntry> FileBase::entries(int area) {
  SqliteStatement statement(db_,
                            "SELECT name, dos_dir, size, date, uploader, description "
                            "FROM files WHERE area = ?1 ORDER BY name");
  statement.bind(1, area);
  std::vector<FileEntry> found;
  while (statement.step()) {
    FileEntry entry;
    entry.area = area;
    entry.name = statement.column_bytes(0);
    entry.dos_dir = statement.column_bytes(1);
    // SQLite's integers are signed, so put() casts the size to signed and this casts it back.
    entry.size = static_cast<std::uint64_t>(statement.column_int(2));
    entry.date = static_cast<std::time_t>(statement.column_int(3));
    entry.uploader = statement.column_bytes(4);
    entry.description = statement.column_bytes(5);
    found.push_back(std::move(entry));
  }
  return found;
}

void FileBase::add_area(int area) {
  // Adding an area that is already there does nothing.
  SqliteStatement(db_, "INSERT OR IGNORE INTO areas (number) VALUES (?1)").bind(1, area).run();
}

// Replaces the whole row when the area already has the name. Names are put in upper case here and
// in remove(), so an entry put as "Readme.txt" is found again as "README.TXT".
void FileBase::put(const FileEntry& entry) {
  SqliteStatement statement(db_,
                            "INSERT OR REPLACE INTO files "
                            "(area, name, dos_dir, size, date, uploader, description) "
                            "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)");
  statement.bind(1, entry.area)
      .bind_text(2, to_upper_ascii(entry.name))
      .bind_blob(3, entry.dos_dir)
      .bind(4, static_cast<std::int64_t>(entry.size))
      .bind(5, static_cast<std::int64_t>(entry.date))
      .bind_blob(6, entry.uploader)
      .bind_blob(7, entry.description)
      .run();
}

void FileBase::note_pending_deletion(const PendingDeletion& deletion) {
  // Made with the first kill: a base without pending deletions has no table.
  db_.execute(
      "CREATE TABLE IF NOT EXISTS pending_deletions ("
      "  dos_path BLOB PRIMARY KEY, device INTEGER NOT NULL, inode INTEGER NOT NULL,"
      "  size INTEGER NOT NULL, modified_ns INTEGER NOT NULL) WITHOUT ROWID");
  // The path is the key: a second deletion noted for it replaces the device, inode, size and time
  // of the first.
  SqliteStatement(db_,
                  "INSERT OR REPLACE INTO pending_deletions (dos_path, device, inode, size, modified_ns) "
                  "VALUES (?1, ?2, ?3, ?4, ?5)")
      .bind_blob(1, deletion.dos_path)
      .bind(2, static_cast<std::int64_t>(deletion.device))
      .bind(3, static_cast<std::int64_t>(deletion.inode))
      .bind(4, static_cast<std::int64_t>(deletion.size))
      .bind(5, deletion.modified_ns)
      .run();
}

void FileBase::forget_pending_deletion(const std::string& dos_path) {
  // Without the table nothing is pending, and the DELETE would fail on it.
  if (!has_pending_deletions_table()) return;
  SqliteStatement(db_, "DELETE FROM pending_deletions WHERE CAST(dos_path AS BLOB) = ?1").bind_blob(1, dos_path).run();
}

std::vector<PendingDeletion> FileBase::pending_deletions() {
  std::vector<PendingDeletion> found;
  if (!has_pending_deletions_table()) return found;
  SqliteStatement statement(
      db_, "SELECT dos_path, device, inode, size, modified_ns FROM pending_deletions ORDER BY dos_path");
  while (statement.step()) {
    // The unsigned values were stored as signed ones and the casts undo that: 18446744073709551615
    // is kept as -1 and comes back unchanged.
    found.push_back({statement.column_bytes(0), static_cast<std::uint64_t>(statement.column_int(1)),
                     static_cast<std::uint64_t>(statement.column_int(2)),
                     static_cast<std::uint64_t>(statement.column_int(3)), statement.column_int(4)});
  }
  return found;
}

bool FileBase::has_pending_deletions_table() {
  SqliteStatement statement(db_, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'pending_deletions'");
  return statement.step();
}

// Removes only the entry, not the file it describes; a name that is not in the area is no error.
void FileBase::remove(int area, const std::string& name) {
  SqliteStatement(db_, "DELETE FROM files WHERE area = ?1 AND name = ?2")
      .bind(1, area)
      .bind_text(2, to_upper_ascii(name))
      .run();
}

}  // namespace dromlex
