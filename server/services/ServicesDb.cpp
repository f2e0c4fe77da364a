#include "services/ServicesDb.h"

#include <sqlite3.h>

#include <cstdint>
#include <ctime>

namespace dm::services {

namespace {

const char* const kSchema = R"sql(
PRAGMA journal_mode = WAL;
CREATE TABLE IF NOT EXISTS reward_codes (
  code TEXT PRIMARY KEY,
  gold INTEGER NOT NULL,
  uses_left INTEGER NOT NULL,
  catalog TEXT NOT NULL DEFAULT ''
);
CREATE TABLE IF NOT EXISTS redemptions (
  code TEXT NOT NULL,
  uuid TEXT NOT NULL,
  redeemed_at INTEGER NOT NULL DEFAULT (strftime('%s', 'now')),
  PRIMARY KEY (code, uuid)
);
CREATE TABLE IF NOT EXISTS grants (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  uuid TEXT NOT NULL,
  gold INTEGER NOT NULL,
  catalog TEXT NOT NULL DEFAULT '',
  claimed_at INTEGER
);
CREATE INDEX IF NOT EXISTS grants_by_uuid ON grants (uuid, claimed_at);
CREATE TABLE IF NOT EXISTS eu_networks (cidr TEXT PRIMARY KEY);
CREATE TABLE IF NOT EXISTS events (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  uuid TEXT NOT NULL,
  received_at INTEGER NOT NULL DEFAULT (strftime('%s', 'now')),
  line TEXT NOT NULL
);
)sql";

// A prepared statement that finalises itself.
class Statement {
 public:
  Statement(sqlite3* db, const char* sql) { ok_ = sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr) == SQLITE_OK; }
  ~Statement() { sqlite3_finalize(stmt_); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;
  bool ok() const { return ok_; }
  Statement& Bind(int index, const std::string& text) {
    ok_ = ok_ && sqlite3_bind_text(stmt_, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT) == SQLITE_OK;
    return *this;
  }
  Statement& Bind(int index, int value) {
    ok_ = ok_ && sqlite3_bind_int(stmt_, index, value) == SQLITE_OK;
    return *this;
  }
  // SQLITE_ROW, SQLITE_DONE or an error code.
  int Step() { return ok_ ? sqlite3_step(stmt_) : SQLITE_ERROR; }
  Statement& Bind(int index, std::int64_t value) {
    ok_ = ok_ && sqlite3_bind_int64(stmt_, index, value) == SQLITE_OK;
    return *this;
  }
  int Int(int column) const { return sqlite3_column_int(stmt_, column); }
  std::int64_t Int64(int column) const { return sqlite3_column_int64(stmt_, column); }
  sqlite3_stmt* raw() const { return stmt_; }
  std::string Text(int column) const {
    const unsigned char* t = sqlite3_column_text(stmt_, column);
    return t != nullptr ? reinterpret_cast<const char*>(t) : "";
  }

 private:
  sqlite3_stmt* stmt_ = nullptr;
  bool ok_ = false;
};

}  // namespace

std::unique_ptr<ServicesDb> ServicesDb::Open(const std::string& path, std::string& error) {
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX, nullptr) !=
      SQLITE_OK) {
    error = "cannot open " + path + ": " + (db != nullptr ? sqlite3_errmsg(db) : "out of memory");
    sqlite3_close(db);
    return nullptr;
  }
  sqlite3_busy_timeout(db, 2000);
  std::unique_ptr<ServicesDb> services(new ServicesDb(db));
  if (!services->Exec(kSchema, error)) return nullptr;
  // Files made before payments were acknowledged lack these columns.
  if (!services->AddColumn("grants", "request_id", "TEXT", error) ||
      !services->AddColumn("redemptions", "request_id", "TEXT", error) ||
      !services->AddColumn("redemptions", "gold", "INTEGER NOT NULL DEFAULT 0", error) ||
      !services->AddColumn("redemptions", "confirmed_at", "INTEGER", error) ||
      !services->Exec("CREATE INDEX IF NOT EXISTS grants_by_request ON grants (uuid, request_id)", error)) {
    return nullptr;
  }
  Statement bytes(db, "SELECT COALESCE(SUM(length(CAST(line AS BLOB))), 0) FROM events");
  if (bytes.Step() == SQLITE_ROW) services->storedEventBytes_ = bytes.Int64(0);
  return services;
}

ServicesDb::~ServicesDb() { sqlite3_close(db_); }

bool ServicesDb::Exec(const char* sql, std::string& error) {
  char* message = nullptr;
  if (sqlite3_exec(db_, sql, nullptr, nullptr, &message) == SQLITE_OK) return true;
  error = message != nullptr ? message : "unknown error";
  sqlite3_free(message);
  return false;
}

bool ServicesDb::AddColumn(const char* table, const char* column, const char* type, std::string& error) {
  Statement info(db_, (std::string("SELECT 1 FROM pragma_table_info('") + table + "') WHERE name = ?").c_str());
  if (info.Bind(1, std::string(column)).Step() == SQLITE_ROW) return true;
  return Exec((std::string("ALTER TABLE ") + table + " ADD COLUMN " + column + " " + type).c_str(), error);
}

bool ServicesDb::AddRewardCode(const std::string& code, int gold, int uses, const std::string& catalog,
                               std::string& error) {
  std::lock_guard<std::mutex> lock(mutex_);
  Statement s(db_, "INSERT OR REPLACE INTO reward_codes (code, gold, uses_left, catalog) VALUES (?, ?, ?, ?)");
  if (s.Bind(1, code).Bind(2, gold).Bind(3, uses).Bind(4, catalog).Step() != SQLITE_DONE) {
    error = sqlite3_errmsg(db_);
    return false;
  }
  return true;
}

int ServicesDb::Redeem(const std::string& code, const std::string& catalog, const std::string& uuid,
                       const std::string& requestId) {
  std::lock_guard<std::mutex> lock(mutex_);
  std::string error;
  if (!Exec("BEGIN IMMEDIATE", error)) return 0;
  int gold = 0;
  bool changed = false;
  {
    Statement before(db_, "SELECT gold, request_id, confirmed_at FROM redemptions WHERE code = ? AND uuid = ?");
    const int found = before.Bind(1, code).Bind(2, uuid).Step();
    if (found == SQLITE_ROW) {
      // The same request asking again (its answer was lost) gets the same gold until the
      // game confirms it has credited it.
      if (!requestId.empty() && before.Text(1) == requestId && sqlite3_column_type(before.raw(), 2) == SQLITE_NULL) {
        gold = before.Int(0);
      }
    } else if (found == SQLITE_DONE) {
      Statement find(db_, "SELECT gold, uses_left, catalog FROM reward_codes WHERE code = ?");
      if (find.Bind(1, code).Step() == SQLITE_ROW && find.Int(1) > 0 &&
          (find.Text(2).empty() || find.Text(2) == catalog)) {
        const int value = find.Int(0);
        Statement mark(db_, requestId.empty()
                                ? "INSERT INTO redemptions (code, uuid, gold, confirmed_at) VALUES (?, ?, ?, strftime('%s', 'now'))"
                                : "INSERT INTO redemptions (code, uuid, gold, request_id) VALUES (?, ?, ?, ?)");
        mark.Bind(1, code).Bind(2, uuid).Bind(3, value);
        if (!requestId.empty()) mark.Bind(4, requestId);
        Statement use(db_, "UPDATE reward_codes SET uses_left = uses_left - 1 WHERE code = ?");
        if (mark.Step() == SQLITE_DONE && use.Bind(1, code).Step() == SQLITE_DONE) {
          gold = value;
          changed = true;
        }
      }
    }
  }
  Exec(changed ? "COMMIT" : "ROLLBACK", error);
  return gold;
}

bool ServicesDb::AddGrant(const std::string& uuid, int gold, const std::string& catalog, std::string& error) {
  std::lock_guard<std::mutex> lock(mutex_);
  Statement s(db_, "INSERT INTO grants (uuid, gold, catalog) VALUES (?, ?, ?)");
  if (s.Bind(1, uuid).Bind(2, gold).Bind(3, catalog).Step() != SQLITE_DONE) {
    error = sqlite3_errmsg(db_);
    return false;
  }
  return true;
}

int ServicesDb::ClaimGrants(const std::string& uuid, const std::string& catalog) {
  std::lock_guard<std::mutex> lock(mutex_);
  std::string error;
  if (!Exec("BEGIN IMMEDIATE", error)) return 0;
  int gold = 0;
  bool ok = true;
  {
    // Grants held for an acknowledged payment are not this older request's to take.
    const std::string waiting =
        " WHERE uuid = ? AND claimed_at IS NULL AND request_id IS NULL AND (catalog = '' OR catalog = ?)";
    Statement sum(db_, ("SELECT COALESCE(SUM(gold), 0) FROM grants" + waiting).c_str());
    ok = sum.Bind(1, uuid).Bind(2, catalog).Step() == SQLITE_ROW;
    if (ok) gold = sum.Int(0);
    if (ok && gold > 0) {
      Statement mark(db_, ("UPDATE grants SET claimed_at = strftime('%s', 'now')" + waiting).c_str());
      ok = mark.Bind(1, uuid).Bind(2, catalog).Step() == SQLITE_DONE;
    }
  }
  if (!ok) gold = 0;
  Exec(ok && gold > 0 ? "COMMIT" : "ROLLBACK", error);
  return gold;
}

int ServicesDb::PayGrants(const std::string& uuid, const std::string& catalog, const std::string& requestId) {
  std::lock_guard<std::mutex> lock(mutex_);
  std::string error;
  if (!Exec("BEGIN IMMEDIATE", error)) return 0;
  int gold = 0;
  bool ok = true;
  {
    // Every grant not yet final goes with this request, also one an earlier request of the
    // install held: the game sends a new request only after confirming its last one, so a
    // held grant is one whose answer never arrived.
    Statement hold(db_,
                   "UPDATE grants SET request_id = ? WHERE uuid = ? AND claimed_at IS NULL AND (catalog = '' OR catalog = ?)");
    ok = hold.Bind(1, requestId).Bind(2, uuid).Bind(3, catalog).Step() == SQLITE_DONE;
    Statement sum(db_, "SELECT COALESCE(SUM(gold), 0) FROM grants WHERE uuid = ? AND request_id = ? AND claimed_at IS NULL");
    ok = ok && sum.Bind(1, uuid).Bind(2, requestId).Step() == SQLITE_ROW;
    if (ok) gold = sum.Int(0);
  }
  Exec(ok ? "COMMIT" : "ROLLBACK", error);
  return ok ? gold : 0;
}

bool ServicesDb::ConfirmPayment(const std::string& uuid, const std::string& requestId) {
  std::lock_guard<std::mutex> lock(mutex_);
  Statement grants(db_,
                   "UPDATE grants SET claimed_at = strftime('%s', 'now') WHERE uuid = ? AND request_id = ? AND claimed_at IS NULL");
  Statement codes(db_,
                  "UPDATE redemptions SET confirmed_at = strftime('%s', 'now') WHERE uuid = ? AND request_id = ? AND confirmed_at IS NULL");
  return grants.Bind(1, uuid).Bind(2, requestId).Step() == SQLITE_DONE &&
         codes.Bind(1, uuid).Bind(2, requestId).Step() == SQLITE_DONE;
}

bool ServicesDb::AddEuNetwork(const std::string& cidr, std::string& error) {
  if (!ParseNetwork(cidr)) {
    error = "\"" + cidr + "\" is not an address block";
    return false;
  }
  std::lock_guard<std::mutex> lock(mutex_);
  Statement s(db_, "INSERT OR IGNORE INTO eu_networks (cidr) VALUES (?)");
  if (s.Bind(1, cidr).Step() != SQLITE_DONE) {
    error = sqlite3_errmsg(db_);
    return false;
  }
  return true;
}

NetworkList ServicesDb::EuNetworks() {
  std::lock_guard<std::mutex> lock(mutex_);
  NetworkList list;
  Statement s(db_, "SELECT cidr FROM eu_networks");
  while (s.Step() == SQLITE_ROW) {
    if (auto n = ParseNetwork(s.Text(0))) list.Add(*n);
  }
  return list;
}

void ServicesDb::SetRetention(std::int64_t maxBytes, std::int64_t maxAgeSeconds) {
  std::lock_guard<std::mutex> lock(mutex_);
  maxEventBytes_ = maxBytes;
  maxEventAgeSeconds_ = maxAgeSeconds;
  lastAgePrune_ = 0;
}

bool ServicesDb::AddEvents(const std::string& uuid, const std::vector<std::string>& lines) {
  std::lock_guard<std::mutex> lock(mutex_);
  std::string error;
  if (!Exec("BEGIN", error)) return false;
  bool ok = true;
  std::int64_t bytes = 0;
  for (const std::string& line : lines) {
    Statement s(db_, "INSERT INTO events (uuid, line) VALUES (?, ?)");
    ok = ok && s.Bind(1, uuid).Bind(2, line).Step() == SQLITE_DONE;
    bytes += static_cast<std::int64_t>(line.size());
  }
  Exec(ok ? "COMMIT" : "ROLLBACK", error);
  if (ok) storedEventBytes_ += bytes;
  PruneEvents();
  return ok;
}

void ServicesDb::PruneEvents() {
  const std::int64_t now = static_cast<std::int64_t>(std::time(nullptr));
  if (maxEventAgeSeconds_ > 0 && now - lastAgePrune_ >= 3600) {
    lastAgePrune_ = now;
    Statement old(db_, "DELETE FROM events WHERE received_at < ?");
    if (old.Bind(1, now - maxEventAgeSeconds_).Step() == SQLITE_DONE && sqlite3_changes(db_) > 0) {
      Statement bytes(db_, "SELECT COALESCE(SUM(length(CAST(line AS BLOB))), 0) FROM events");
      if (bytes.Step() == SQLITE_ROW) storedEventBytes_ = bytes.Int64(0);
    }
  }
  // Over the byte limit: the oldest rows go, a thousand at a time, down to 90 % of it so
  // the next batches do not each prune again.
  const std::int64_t target = maxEventBytes_ - maxEventBytes_ / 10;
  for (int round = 0; maxEventBytes_ > 0 && storedEventBytes_ > maxEventBytes_ && round < 1000; ++round) {
    std::int64_t lastId = 0;
    std::int64_t freed = 0;
    {
      Statement oldest(db_, "SELECT id, length(CAST(line AS BLOB)) FROM events ORDER BY id LIMIT 1000");
      while (oldest.Step() == SQLITE_ROW && storedEventBytes_ - freed > target) {
        lastId = oldest.Int64(0);
        freed += oldest.Int64(1);
      }
    }
    if (lastId == 0) break;
    Statement drop(db_, "DELETE FROM events WHERE id <= ?");
    if (drop.Bind(1, lastId).Step() != SQLITE_DONE) break;
    storedEventBytes_ -= freed;
    if (storedEventBytes_ <= target) break;
  }
}

std::int64_t ServicesDb::StoredEventBytes() {
  std::lock_guard<std::mutex> lock(mutex_);
  return storedEventBytes_;
}

int ServicesDb::EventCount() {
  std::lock_guard<std::mutex> lock(mutex_);
  Statement s(db_, "SELECT COUNT(*) FROM events");
  return s.Step() == SQLITE_ROW ? s.Int(0) : 0;
}

}  // namespace dm::services
