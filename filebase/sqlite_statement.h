#pragma once
// A thin owner of an SQLite connection and of its prepared statements. Every
// value reaches SQL through a bound parameter; no SQL text is ever built from
// data. Failures throw FileBaseError with SQLite's message.

#include <sqlite3.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>

namespace dromlex {

// A failure of the file base: it cannot be opened, it is locked by another
// program for longer than the wait, or SQLite reports an error.
class FileBaseError : public std::runtime_error {
 public:
  explicit FileBaseError(const std::string& message) : std::runtime_error(message) {}
};

class SqliteStatement;

class SqliteConnection {
 public:
  // Opens the database at `host_path`, creating it when `create` is set.
  // Waits up to `busy_timeout_ms` for a lock another connection holds.
  // Throws FileBaseError when the database cannot be opened.
  SqliteConnection(const std::string& host_path, bool create, int busy_timeout_ms);
  ~SqliteConnection();
  SqliteConnection(const SqliteConnection&) = delete;
  SqliteConnection& operator=(const SqliteConnection&) = delete;

  // Runs SQL text without parameters (schema, pragmas, transaction control).
  void execute(const char* sql);

  // Throws FileBaseError for a result code that is not `ok`, naming the
  // lock when another program holds it.
  void check(int result, const char* what) const;

  sqlite3* handle() const { return db_; }

  // A prepared statement for `sql`: one kept from an earlier use when there
  // is one (rafile runs the same few statements for every file), else a
  // new one. Throws FileBaseError when SQLite cannot prepare it.
  sqlite3_stmt* take_statement(const char* sql);
  // Hands a statement back for later use, reset and without bindings.
  void return_statement(const char* sql, sqlite3_stmt* statement);

 private:
  sqlite3* db_ = nullptr;
  std::unordered_map<std::string, sqlite3_stmt*> kept_;
};

// One prepared statement; parameters are numbered from 1 as in SQLite.
class SqliteStatement {
 public:
  SqliteStatement(SqliteConnection& connection, const char* sql);
  ~SqliteStatement();
  SqliteStatement(const SqliteStatement&) = delete;
  SqliteStatement& operator=(const SqliteStatement&) = delete;

  SqliteStatement& bind(int index, std::int64_t value);
  SqliteStatement& bind_text(int index, std::string_view text);
  // Bytes kept exactly as given (8-bit texts, host paths).
  SqliteStatement& bind_blob(int index, std::string_view bytes);

  // Steps once: true while a row is available, false when done.
  bool step();
  // Runs a statement that returns no rows.
  void run();

  std::int64_t column_int(int index) const;
  // Text or blob column as bytes.
  std::string column_bytes(int index) const;

 private:
  SqliteConnection& connection_;
  const char* sql_;
  sqlite3_stmt* statement_ = nullptr;
};

}  // namespace dromlex
