// The services' tables on a PostgreSQL server, through libpq. Several services processes
// may share one database: every change is one statement or one transaction.
//
// Connections are pooled: at most `poolSize`, opened as the workers need them. A thread
// takes one for a statement or a transaction and gives it back after; no connection ever
// serves two threads at once. A connection found broken is dropped (with a log line) and
// the statement runs once more on a fresh one.
#include <libpq-fe.h>

#include <condition_variable>
#include <cstdio>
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

PGconn* Connect(const std::string& url, std::string& error) {
  PGconn* conn = PQconnectdb(url.c_str());
  if (conn == nullptr || PQstatus(conn) != CONNECTION_OK) {
    // libpq's message names the host and the reason, never the password.
    error = std::string("cannot connect to the PostgreSQL server: ") +
            (conn != nullptr ? PQerrorMessage(conn) : "out of memory");
    while (!error.empty() && error.back() == '\n') error.pop_back();
    PQfinish(conn);
    return nullptr;
  }
  // Notices (a table that already exists) are not errors worth a log line.
  PQsetNoticeProcessor(conn, [](void*, const char*) {}, nullptr);
  return conn;
}

std::string LastError(PGconn* conn) {
  std::string e = PQerrorMessage(conn);
  while (!e.empty() && e.back() == '\n') e.pop_back();
  return e;
}

SqlResult RunOn(PGconn* conn, const std::string& sql, const std::vector<SqlValue>& values) {
  std::vector<std::string> texts;
  texts.reserve(values.size());
  for (const SqlValue& v : values) {
    if (const auto* n = std::get_if<std::int64_t>(&v)) {
      texts.push_back(std::to_string(*n));
    } else if (const auto* t = std::get_if<std::string>(&v)) {
      texts.push_back(*t);
    } else {
      texts.emplace_back();
    }
  }
  std::vector<const char*> pointers;
  pointers.reserve(texts.size());
  for (size_t i = 0; i < texts.size(); ++i) {
    pointers.push_back(std::holds_alternative<SqlNull>(values[i]) ? nullptr : texts[i].c_str());
  }
  SqlResult result;
  const std::string numbered = NumberPlaceholders(sql);
  PGresult* res = PQexecParams(conn, numbered.c_str(), static_cast<int>(pointers.size()), nullptr, pointers.data(),
                               nullptr, nullptr, 0);
  const ExecStatusType status = res != nullptr ? PQresultStatus(res) : PGRES_FATAL_ERROR;
  result.ok = status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK;
  if (!result.ok) {
    result.error = LastError(conn);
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
    result.changed = changed != nullptr && *changed != '\0' ? std::strtoll(changed, nullptr, 10) : 0;
  }
  PQclear(res);
  return result;
}

bool ScriptOn(PGconn* conn, const std::string& sql, std::string& error) {
  PGresult* res = PQexec(conn, sql.c_str());
  const bool ok = res != nullptr && PQresultStatus(res) == PGRES_COMMAND_OK;
  if (!ok) error = LastError(conn);
  PQclear(res);
  return ok;
}

class PostgresSession final : public SqlSession {
 public:
  explicit PostgresSession(PGconn* conn) : conn_(conn) {}
  SqlResult Run(const std::string& sql, const std::vector<SqlValue>& values) override {
    SqlResult r = RunOn(conn_, sql, values);
    if (!r.ok && error_.empty()) error_ = r.error;
    return r;
  }
  bool RunScript(const std::string& sql, std::string& error) override {
    const bool ok = ScriptOn(conn_, sql, error);
    if (!ok && error_.empty()) error_ = error;
    return ok;
  }
  const std::string& error() const { return error_; }

 private:
  PGconn* conn_;
  std::string error_;
};

class PostgresDatabase final : public SqlDatabase {
 public:
  PostgresDatabase(std::string url, PGconn* first, int poolSize)
      : url_(std::move(url)), poolSize_(poolSize < 1 ? 1 : poolSize), open_(1) {
    idle_.push_back(first);
  }
  ~PostgresDatabase() override {
    for (PGconn* conn : idle_) PQfinish(conn);
  }

  Dialect dialect() const override { return Dialect::Postgres; }

  SqlResult Run(const std::string& sql, const std::vector<SqlValue>& values) override {
    SqlResult result;
    // A second try only when the first connection turned out broken: the server restarted
    // or cut an idle connection.
    for (int attempt = 0; attempt < 2; ++attempt) {
      std::string error;
      PGconn* conn = Acquire(error, attempt > 0);
      if (conn == nullptr) {
        result = SqlResult{};
        result.error = error;
        return result;
      }
      result = RunOn(conn, sql, values);
      const bool broken = PQstatus(conn) != CONNECTION_OK;
      Release(conn);
      if (result.ok || !broken) break;
    }
    return result;
  }

  bool RunScript(const std::string& sql, std::string& error) override {
    for (int attempt = 0; attempt < 2; ++attempt) {
      PGconn* conn = Acquire(error, attempt > 0);
      if (conn == nullptr) return false;
      const bool ok = ScriptOn(conn, sql, error);
      const bool broken = PQstatus(conn) != CONNECTION_OK;
      Release(conn);
      if (ok || !broken) return ok;
    }
    return false;
  }

  bool Transaction(const std::function<bool(SqlSession&)>& work, std::string* error) override {
    std::string failure;
    for (int attempt = 0; attempt < 2; ++attempt) {
      PGconn* conn = Acquire(failure, attempt > 0);
      if (conn == nullptr) break;
      if (!ScriptOn(conn, "BEGIN", failure)) {
        const bool broken = PQstatus(conn) != CONNECTION_OK;
        Release(conn);
        if (broken) continue;
        break;
      }
      PostgresSession session(conn);
      const bool wanted = work(session);
      bool committed = false;
      if (wanted && session.error().empty()) {
        committed = ScriptOn(conn, "COMMIT", failure);
      } else {
        std::string ignored;
        ScriptOn(conn, "ROLLBACK", ignored);
        if (!session.error().empty()) failure = session.error();
      }
      // A transaction that lost its connection before COMMIT was answered is rolled back by
      // the server; every change we make is safe to run again (request ids, "only if
      // higher" updates), so it runs once more on a fresh connection.
      const bool broken = PQstatus(conn) != CONNECTION_OK;
      Release(conn);
      if (committed) return true;
      if (!broken) break;
    }
    if (error != nullptr) *error = failure;
    return false;
  }

 private:
  // `fresh`: a new connection, not an idle one (the last one turned out broken, and when
  // the server restarted so are the others idle since then).
  PGconn* Acquire(std::string& error, bool fresh = false) {
    std::unique_lock<std::mutex> lock(mutex_);
    freed_.wait(lock, [&] { return !idle_.empty() || open_ < poolSize_; });
    if (fresh && open_ >= poolSize_) {
      // Room for the new one: an idle connection goes instead.
      PQfinish(idle_.front());
      idle_.erase(idle_.begin());
      --open_;
    }
    if (!idle_.empty() && !fresh) {
      PGconn* conn = idle_.back();
      idle_.pop_back();
      return conn;
    }
    ++open_;  // the place is ours while we connect without the lock
    lock.unlock();
    PGconn* conn = Connect(url_, error);
    if (conn == nullptr) {
      lock.lock();
      --open_;
      freed_.notify_one();
    }
    return conn;
  }

  void Release(PGconn* conn) {
    if (PQstatus(conn) != CONNECTION_OK) {
      std::fprintf(stderr, "services: a PostgreSQL connection was lost (%s); the next call opens a new one\n",
                   LastError(conn).c_str());
      PQfinish(conn);
      std::lock_guard<std::mutex> lock(mutex_);
      --open_;
      freed_.notify_one();
      return;
    }
    if (PQtransactionStatus(conn) != PQTRANS_IDLE) {
      // Never hand on a connection inside a transaction someone else began.
      std::string ignored;
      ScriptOn(conn, "ROLLBACK", ignored);
    }
    std::lock_guard<std::mutex> lock(mutex_);
    idle_.push_back(conn);
    freed_.notify_one();
  }

  const std::string url_;
  const int poolSize_;
  std::mutex mutex_;
  std::condition_variable freed_;
  std::vector<PGconn*> idle_;
  int open_;  // idle plus taken plus being opened
};

}  // namespace

std::unique_ptr<SqlDatabase> OpenPostgresDatabase(const std::string& url, std::string& error, int poolSize) {
  PGconn* first = Connect(url, error);
  if (first == nullptr) return nullptr;
  return std::make_unique<PostgresDatabase>(url, first, poolSize);
}

}  // namespace dm::services
