#include "services/SqlDatabase.h"

#include <cstdlib>

namespace dm::services {

bool SqlResult::IsNull(size_t row, size_t column) const {
  return row >= rows.size() || column >= rows[row].size() || !rows[row][column];
}

std::string SqlResult::Text(size_t row, size_t column) const {
  return IsNull(row, column) ? "" : *rows[row][column];
}

std::int64_t SqlResult::Int(size_t row, size_t column) const {
  return std::strtoll(Text(row, column).c_str(), nullptr, 10);
}

bool SqlDatabase::IsPostgresUrl(const std::string& location) {
  return location.rfind("postgresql://", 0) == 0 || location.rfind("postgres://", 0) == 0;
}

std::string SqlDatabase::Masked(const std::string& location) {
  if (!IsPostgresUrl(location)) return location;
  std::string out = location;
  // postgresql://user:secret@host/db: the part between the first ':' after the scheme and
  // the last '@' before the path is the password.
  const size_t start = out.find("://") + 3;
  const size_t pathStart = out.find_first_of("/?", start);
  const size_t at = out.rfind('@', pathStart == std::string::npos ? std::string::npos : pathStart);
  if (at != std::string::npos && at >= start) {
    const size_t colon = out.find(':', start);
    if (colon != std::string::npos && colon < at) out.replace(colon + 1, at - colon - 1, "***");
  }
  // ...?password=secret&...
  for (size_t p = out.find("password="); p != std::string::npos; p = out.find("password=", p + 1)) {
    if (p == 0 || (out[p - 1] != '?' && out[p - 1] != '&')) continue;
    const size_t value = p + 9;
    const size_t end = out.find('&', value);
    out.replace(value, (end == std::string::npos ? out.size() : end) - value, "***");
  }
  return out;
}

std::unique_ptr<SqlDatabase> SqlDatabase::Open(const std::string& location, std::string& error, int poolSize) {
  return IsPostgresUrl(location) ? OpenPostgresDatabase(location, error, poolSize)
                                 : OpenSqliteDatabase(location, error);
}

}  // namespace dm::services
