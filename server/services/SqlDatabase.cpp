#include "services/SqlDatabase.h"

#include <cstdlib>

namespace dm::services {

std::string SqlResult::Text(size_t row, size_t column) const {
  if (row >= rows.size() || column >= rows[row].size() || !rows[row][column]) return "";
  return *rows[row][column];
}

std::int64_t SqlResult::Int(size_t row, size_t column) const {
  return std::strtoll(Text(row, column).c_str(), nullptr, 10);
}

bool SqlDatabase::IsPostgresUrl(const std::string& location) {
  return location.rfind("postgresql://", 0) == 0 || location.rfind("postgres://", 0) == 0;
}

std::unique_ptr<SqlDatabase> SqlDatabase::Open(const std::string& location, std::string& error) {
  return IsPostgresUrl(location) ? OpenPostgresDatabase(location, error) : OpenSqliteDatabase(location, error);
}

}  // namespace dm::services
