/*
 * Wraps one SQLite connection and lends its prepared statements to short-lived objects that bind,
 * step and read columns. Such an object takes its compiled SQL from the connection when
 * constructed and hands it back when destroyed, so the connection must outlive it. Failures to
 * open, prepare, bind or step become FileBaseError; column reads are not checked.
 */
#include "filebase/sqlite_statement.h"

namespace dromlex {

SqliteConnection::SqliteConnection(const std::string& host_path, bool create, int busy_timeout_ms) {
  int flags = SQLITE_OPEN_READWRITE | (create ? SQLITE_OPEN_CREATE : 0);
  int result = sqlite3_open_v2(host_path.c_str(), &db_, flags, nullptr);
  if (result != SQLITE_OK) {
    // SQLite can hand out a handle even when opening fails, and the destructor does not run after
    // a throw, so the handle is closed here once its message is copied.
    std::string message = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(result);
    sqlite3_close(db_);
    db_ = nullptr;
    throw FileBaseError("cannot open the file base " + host_path + ": " + message);
  }
  sqlite3_extended_result_codes(db_, 1);
  sqlite3_busy_timeout(db_, busy_timeout_ms);
}

SqliteConnection::~SqliteConnection() {
  // sqlite3_close refuses while prepared statements exist, so the kept ones are finalized first.
  for (const auto& [sql, statement] : kept_) sqlite3_finalize(statement);
  sqlite3_close(db_);
}

sqlite3_stmt* SqliteConnection::take_statement(const char* sql) {
  auto kept = kept_.find(sql);
  if (kept != kept_.end()) {
    sqlite3_stmt* statement = kept->second;
    // Out of the map while in use: a nested use of the same SQL then prepares its own statement
    // instead of disturbing this one's rows.
    kept_.erase(kept);
    return statement;
  }
  sqlite3_stmt* statement = nullptr;
  check(sqlite3_prepare_v2(db_, sql, -1, &statement, nullptr), sql);
  return statement;
}

void SqliteConnection::return_statement(const char* sql, sqlite3_stmt* statement) {
  sqlite3_reset(statement);
  sqlite3_clear_bindings(statement);
  // After such nested use the text is already kept, and the surplus statement is finalized.
  if (!kept_.emplace(sql, statement).second) sqlite3_finalize(statement);
}

void SqliteConnection::execute(const char* sql) {
  check(sqlite3_exec(db_, sql, nullptr, nullptr, nullptr), sql);
}

void SqliteConnection::check(int result, const char* what) const {
  if (result == SQLITE_OK || result == SQLITE_ROW || result == SQLITE_DONE) return;
  // Extended codes hold the primary code in the low byte: 517 (SQLITE_BUSY_SNAPSHOT) & 0xFF is 5,
  // SQLITE_BUSY.
  int primary = result & 0xFF;
  if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED) {
    throw FileBaseError("the file base is locked by another program; try again later");
  }
  throw FileBaseError(std::string("file base error (") + what + "): " + sqlite3_errmsg(db_));
}

// Only the pointer to the SQL text is stored, and the destructor needs it again as the key, so the
// text must live as long as this object.
SqliteStatement::SqliteStatement(SqliteConnection& connection, const char* sql)
    : connection_(connection), sql_(sql), statement_(connection.take_statement(sql)) {}

SqliteStatement::~SqliteStatement() { connection_.return_statement(sql_, statement_); }

SqliteStatement& SqliteStatement::bind(int index, std::int64_t value) {
  connection_.check(sqlite3_bind_int64(statement_, index, value), "bind");
  return *this;
}

SqliteStatement& SqliteStatement::bind_text(int index, std::string_view text) {
  connection_.check(sqlite3_bind_text(statement_, index, text.data(), static_cast<int>(text.size()),
                                      SQLITE_TRANSIENT),
                    "bind");
  return *this;
}

SqliteStatement& SqliteStatement::bind_blob(int index, std::string_view bytes) {
  // A zero-length blob, not NULL, for an empty text.
  connection_.check(bytes.empty()
                        ? sqlite3_bind_zeroblob(statement_, index, 0)
                        : sqlite3_bind_blob(statement_, index, bytes.data(),
                                            static_cast<int>(bytes.size()), SQLITE_TRANSIENT),
                    "bind");
  return *this;
}

bool SqliteStatement::step() {
  int result = sqlite3_step(statement_);
  connection_.check(result, sqlite3_sql(statement_));
  return result == SQLITE_ROW;
}

void SqliteStatement::run() {
  while (step()) {
  }
}

std::int64_t SqliteStatement::column_int(int index) const {
  return sqlite3_column_int64(statement_, index);
}

std::string SqliteStatement::column_bytes(int index) const {
  const void* data = sqlite3_column_blob(statement_, index);
  int size = sqlite3_column_bytes(statement_, index);
  // Data is null for SQL NULL and for a zero-length blob; both come back as an empty string.
  return data ? std::string(static_cast<const char*>(data), static_cast<std::size_t>(size))
              : std::string();
}

}  // namespace dromlex
