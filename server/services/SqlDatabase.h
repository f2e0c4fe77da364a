#pragma once
// A database the online services keep accounts, saves and boards in: one SQLite file or a
// PostgreSQL server. Statements are written once with "?" placeholders and bound values
// (never pasted into the text); the PostgreSQL side numbers the placeholders itself.
// Calls are serialised: one connection, answered by several HTTP workers.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace dm::services {

using SqlValue = std::variant<std::int64_t, std::string>;

struct SqlResult {
  bool ok = false;
  std::string error;
  std::vector<std::vector<std::optional<std::string>>> rows;  // text of each column; nullopt for NULL
  std::int64_t changed = 0;                                   // rows an INSERT, UPDATE or DELETE touched

  bool HasRow() const { return ok && !rows.empty(); }
  std::string Text(size_t row, size_t column) const;
  std::int64_t Int(size_t row, size_t column) const;
};

class SqlDatabase {
 public:
  enum class Dialect { Sqlite, Postgres };

  // "postgresql://..." (or "postgres://...") connects to a PostgreSQL server; anything
  // else is a SQLite file (":memory:" for one that lives as long as the object).
  static std::unique_ptr<SqlDatabase> Open(const std::string& location, std::string& error);
  static bool IsPostgresUrl(const std::string& location);
  virtual ~SqlDatabase() = default;

  virtual Dialect dialect() const = 0;
  virtual SqlResult Run(const std::string& sql, const std::vector<SqlValue>& values = {}) = 0;
  // Several statements without values (migrations).
  virtual bool RunScript(const std::string& sql, std::string& error) = 0;
};

std::unique_ptr<SqlDatabase> OpenSqliteDatabase(const std::string& path, std::string& error);
std::unique_ptr<SqlDatabase> OpenPostgresDatabase(const std::string& url, std::string& error);

}  // namespace dm::services
