// The services' tables in a SQLite file: one connection, its calls taken in turn.
#include <sqlite3.h>

#include <mutex>

#include "services/SqlDatabase.h"

namespace dm::services {

namespace {

SqlResult RunStatement(sqlite3* db, const std::string& sql, const std::vector<SqlValue>& values) {
  SqlResult result;
  sqlite3_stmt* stmt = nullptr;
  if (sqlite3_prepare_v2(db, sql.c_str(), static_cast<int>(sql.size()), &stmt, nullptr) != SQLITE_OK) {
    result.error = sqlite3_errmsg(db);
    return result;
  }
  bool bound = true;
  for (size_t i = 0; i < values.size() && bound; ++i) {
    const int index = static_cast<int>(i) + 1;
    if (const auto* n = std::get_if<std::int64_t>(&values[i])) {
      bound = sqlite3_bind_int64(stmt, index, *n) == SQLITE_OK;
    } else if (std::holds_alternative<SqlNull>(values[i])) {
      bound = sqlite3_bind_null(stmt, index) == SQLITE_OK;
    } else {
      const std::string& text = std::get<std::string>(values[i]);
      bound = sqlite3_bind_text(stmt, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT) == SQLITE_OK;
    }
  }
  int step = bound ? sqlite3_step(stmt) : SQLITE_ERROR;
  while (step == SQLITE_ROW) {
    std::vector<std::optional<std::string>> row;
    for (int c = 0; c < sqlite3_column_count(stmt); ++c) {
      if (sqlite3_column_type(stmt, c) == SQLITE_NULL) {
        row.emplace_back(std::nullopt);
      } else {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, c));
        row.emplace_back(std::string(text, static_cast<size_t>(sqlite3_column_bytes(stmt, c))));
      }
    }
    result.rows.push_back(std::move(row));
    step = sqlite3_step(stmt);
  }
  result.ok = step == SQLITE_DONE;
  if (!result.ok) result.error = sqlite3_errmsg(db);
  result.changed = sqlite3_changes(db);
  sqlite3_finalize(stmt);
  return result;
}

bool RunStatements(sqlite3* db, const std::string& sql, std::string& error) {
  char* message = nullptr;
  if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message) == SQLITE_OK) return true;
  error = message != nullptr ? message : "unknown error";
  sqlite3_free(message);
  return false;
}

// The connection inside a transaction; the database's lock is already held.
class SqliteSession final : public SqlSession {
 public:
  explicit SqliteSession(sqlite3* db) : db_(db) {}
  SqlResult Run(const std::string& sql, const std::vector<SqlValue>& values) override {
    SqlResult r = RunStatement(db_, sql, values);
    if (!r.ok && error_.empty()) error_ = r.error;
    return r;
  }
  bool RunScript(const std::string& sql, std::string& error) override {
    const bool ok = RunStatements(db_, sql, error);
    if (!ok && error_.empty()) error_ = error;
    return ok;
  }
  const std::string& error() const { return error_; }

 private:
  sqlite3* db_;
  std::string error_;
};

class SqliteDatabase final : public SqlDatabase {
 public:
  explicit SqliteDatabase(sqlite3* db) : db_(db) {}
  ~SqliteDatabase() override { sqlite3_close(db_); }

  Dialect dialect() const override { return Dialect::Sqlite; }

  SqlResult Run(const std::string& sql, const std::vector<SqlValue>& values) override {
    std::lock_guard<std::mutex> lock(mutex_);
    return RunStatement(db_, sql, values);
  }

  bool RunScript(const std::string& sql, std::string& error) override {
    std::lock_guard<std::mutex> lock(mutex_);
    return RunStatements(db_, sql, error);
  }

  bool Transaction(const std::function<bool(SqlSession&)>& work, std::string* error) override {
    std::lock_guard<std::mutex> lock(mutex_);
    std::string failure;
    // IMMEDIATE takes the write lock at once, so another process on the same file waits
    // here (busy time-out) rather than failing half-way through.
    if (!RunStatements(db_, "BEGIN IMMEDIATE", failure)) {
      if (error != nullptr) *error = failure;
      return false;
    }
    SqliteSession session(db_);
    const bool wanted = work(session);
    if (wanted && session.error().empty() && RunStatements(db_, "COMMIT", failure)) return true;
    std::string ignored;
    RunStatements(db_, "ROLLBACK", ignored);
    if (error != nullptr) *error = !session.error().empty() ? session.error() : failure;
    return false;
  }

 private:
  sqlite3* db_;
  std::mutex mutex_;
};

}  // namespace

std::unique_ptr<SqlDatabase> OpenSqliteDatabase(const std::string& path, std::string& error) {
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX, nullptr) !=
      SQLITE_OK) {
    error = "cannot open " + path + ": " + (db != nullptr ? sqlite3_errmsg(db) : "out of memory");
    sqlite3_close(db);
    return nullptr;
  }
  sqlite3_busy_timeout(db, 2000);
  auto database = std::make_unique<SqliteDatabase>(db);
  // WAL with NORMAL sync: a commit is safe from a crash of the server, and a power cut can
  // only lose the last commits, never corrupt the file.
  if (!database->RunScript("PRAGMA journal_mode = WAL; PRAGMA synchronous = NORMAL; PRAGMA foreign_keys = ON;", error)) {
    return nullptr;
  }
  return database;
}

}  // namespace dm::services
