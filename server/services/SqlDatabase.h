#pragma once
// A database the services keep their records in: one SQLite file or a PostgreSQL server.
// Statements are written once with "?" placeholders and bound values (never pasted into
// the text); the PostgreSQL side numbers the placeholders itself.
//
// Several HTTP workers call at once. SQLite has one connection and serialises the calls;
// PostgreSQL keeps a bounded pool, and a statement or transaction always runs on a
// connection no other thread holds.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace dm::services {

// SqlNull binds SQL's NULL.
using SqlNull = std::monostate;
using SqlValue = std::variant<std::int64_t, std::string, SqlNull>;

struct SqlResult {
  bool ok = false;
  std::string error;
  std::vector<std::vector<std::optional<std::string>>> rows;  // text of each column; nullopt for NULL
  std::int64_t changed = 0;                                   // rows an INSERT, UPDATE or DELETE touched

  bool HasRow() const { return ok && !rows.empty(); }
  bool IsNull(size_t row, size_t column) const;
  std::string Text(size_t row, size_t column) const;
  std::int64_t Int(size_t row, size_t column) const;
};

// One connection, held by the calling thread for as long as the session lasts.
class SqlSession {
 public:
  virtual ~SqlSession() = default;
  virtual SqlResult Run(const std::string& sql, const std::vector<SqlValue>& values = {}) = 0;
  // Several statements without values (migrations).
  virtual bool RunScript(const std::string& sql, std::string& error) = 0;
};

class SqlDatabase {
 public:
  enum class Dialect { Sqlite, Postgres };

  // "postgresql://..." (or "postgres://...") connects to a PostgreSQL server, keeping at
  // most `poolSize` connections; anything else is a SQLite file (":memory:" for one that
  // lives as long as the object).
  static std::unique_ptr<SqlDatabase> Open(const std::string& location, std::string& error, int poolSize = 4);
  static bool IsPostgresUrl(const std::string& location);
  // The location as it may be logged: a PostgreSQL URL without its password.
  static std::string Masked(const std::string& location);
  virtual ~SqlDatabase() = default;

  virtual Dialect dialect() const = 0;
  // One statement, committed on its own.
  virtual SqlResult Run(const std::string& sql, const std::vector<SqlValue>& values = {}) = 0;
  virtual bool RunScript(const std::string& sql, std::string& error) = 0;
  // `work` inside one transaction on one connection: committed when it returns true,
  // rolled back when it returns false or a statement of it failed. False when it was not
  // committed (the reason, if a statement failed, in `error`).
  virtual bool Transaction(const std::function<bool(SqlSession&)>& work, std::string* error = nullptr) = 0;
};

std::unique_ptr<SqlDatabase> OpenSqliteDatabase(const std::string& path, std::string& error);
std::unique_ptr<SqlDatabase> OpenPostgresDatabase(const std::string& url, std::string& error, int poolSize);

}  // namespace dm::services
