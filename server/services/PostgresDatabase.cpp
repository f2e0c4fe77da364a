// The online services' tables on a PostgreSQL server, through libpq. Several services
// processes may share one database: every change is one statement or one transaction.
#include <libpq-fe.h>

#include <mutex>

#include "services/SqlDatabase.h"

namespace dm::services {

namespace {

// "?" placeholders become "$1", "$2", ...; our statements hold no "?" inside literals.
std::string NumberPlaceholders(const std::string& sql) {
  std::string out;
  out.reserve(sql.size() + 16);
  int next = 1;
  for (char c : sql) {
    if (c == '?') {
      out += '$' + std::to_string(next++);
    } else {
      out += c;
    }
  }
  return out;
}

class PostgresDatabase final : public SqlDatabase {
 public:
  explicit PostgresDatabase(PGconn* conn) : conn_(conn) {}
  ~PostgresDatabase() override { PQfinish(conn_); }

  Dialect dialect() const override { return Dialect::Postgres; }

  SqlResult Run(const std::string& sql, const std::vector<SqlValue>& values) override {
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<std::string> texts;
    texts.reserve(values.size());
    for (const SqlValue& v : values) {
      texts.push_back(std::holds_alternative<std::int64_t>(v) ? std::to_string(std::get<std::int64_t>(v))
                                                              : std::get<std::string>(v));
    }
    std::vector<const char*> pointers;
    for (const std::string& t : texts) pointers.push_back(t.c_str());
    SqlResult result;
    const std::string numbered = NumberPlaceholders(sql);
    PGresult* res = PQexecParams(conn_, numbered.c_str(), static_cast<int>(pointers.size()), nullptr, pointers.data(),
                                 nullptr, nullptr, 0);
    if (res == nullptr && PQstatus(conn_) != CONNECTION_OK) {
      // The server went away (restart, idle cut): connect once more and try again.
      PQreset(conn_);
      res = PQexecParams(conn_, numbered.c_str(), static_cast<int>(pointers.size()), nullptr, pointers.data(), nullptr,
                         nullptr, 0);
    }
    const ExecStatusType status = res != nullptr ? PQresultStatus(res) : PGRES_FATAL_ERROR;
    result.ok = status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK;
    if (!result.ok) {
      result.error = PQerrorMessage(conn_);
    } else {
      for (int r = 0; r < PQntuples(res); ++r) {
        std::vector<std::optional<std::string>> row;
        for (int c = 0; c < PQnfields(res); ++c) {
          if (PQgetisnull(res, r, c)) {
            row.emplace_back(std::nullopt);
          } else {
            row.emplace_back(std::string(PQgetvalue(res, r, c), static_cast<size_t>(PQgetlength(res, r, c))));
          }
        }
        result.rows.push_back(std::move(row));
      }
      const char* changed = PQcmdTuples(res);
      result.changed = changed != nullptr && *changed != '\0' ? std::stoll(changed) : 0;
    }
    PQclear(res);
    return result;
  }

  bool RunScript(const std::string& sql, std::string& error) override {
    std::lock_guard<std::mutex> lock(mutex_);
    PGresult* res = PQexec(conn_, sql.c_str());
    const bool ok = res != nullptr && PQresultStatus(res) == PGRES_COMMAND_OK;
    if (!ok) error = PQerrorMessage(conn_);
    PQclear(res);
    return ok;
  }

 private:
  PGconn* conn_;
  std::mutex mutex_;
};

}  // namespace

std::unique_ptr<SqlDatabase> OpenPostgresDatabase(const std::string& url, std::string& error) {
  PGconn* conn = PQconnectdb(url.c_str());
  if (conn == nullptr || PQstatus(conn) != CONNECTION_OK) {
    // The message names the host and the reason, never the password in the URL.
    error = std::string("cannot connect to the PostgreSQL server: ") + (conn != nullptr ? PQerrorMessage(conn) : "out of memory");
    PQfinish(conn);
    return nullptr;
  }
  // Notices (a table that already exists) are not errors worth a log line.
  PQsetNoticeProcessor(conn, [](void*, const char*) {}, nullptr);
  return std::make_unique<PostgresDatabase>(conn);
}

}  // namespace dm::services
