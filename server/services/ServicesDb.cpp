/*
 * Stores reward codes, grants, EU address blocks and events through one shared SQLite connection.
 * Open runs the schema before it hands the object out, and the public methods then hold the mutex
 * while they use the connection, because an open transaction and the count from sqlite3_changes
 * belong to the connection, not to a thread. Redeem, ClaimGrants and AddEvents touch several rows,
 * so each wraps its work in a transaction and rolls it back when a step fails.
 */
#include "services/ServicesDb.h"

#include <sqlite3.h>

namespace dm::services {

namespace {

// Runs on every Open, so each CREATE must tolerate what already exists. The (code, uuid) key on
// redemptions holds an install to one redemption per code, and a NULL claimed_at marks a grant as
// still unpaid.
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
  // A failed prepare or bind clears ok_, after which further binds are skipped and Step returns
  // SQLITE_ERROR, so callers need to check only the end of a chain. SQLITE_TRANSIENT makes SQLite
  // copy the text, which may be gone before Step runs.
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
  int Int(int column) const { return sqlite3_column_int(stmt_, column); }
  // Like Int, meaningful only after Step has returned SQLITE_ROW. A NULL column reads as an empty
  // string.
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
    // SQLite can hand back a handle even when opening fails, and it must still be closed; closing
    // null does nothing.
    sqlite3_close(db);
    return nullptr;
  }
  // Waits up to 2 seconds for a lock held by another process, such as a command-line run that adds
  // a code while the server is up.
  sqlite3_busy_timeout(db, 2000);
  // The object owns the connection before the schema runs, so a failed schema closes it through
  // the destructor.
  std::unique_ptr<ServicesDb> services(new ServicesDb(db));
  if (!services->Exec(kSchema, error)) return nullptr;
  return services;
}

ServicesDb::~ServicesDb() { sqlite3_close(db_); }

// Does not lock: callers already hold mutex_, and locking it again would deadlock. Open needs no
// lock, as no other thread has the object yet.
bool ServicesDb::Exec(const char* sql, std::string& error) {
  char* message = nullptr;
  if (sqlite3_exec(db_, sql, nullptr, nullptr, &message) == SQLITE_OK) return true;
  error = message != nullptr ? message : "unknown error";
  sqlite3_free(message);
  return false;
}

bool ServicesDb::AddRewardCode(const std::string& code, int gold, int uses, const std::string& catalog,
                               std::string& error) {
  std::lock_guard<std::mutex> lock(mutex_);
  // Replacing a code resets its gold, uses and catalogue but leaves redemptions alone, so an
  // install that redeemed the old one still gets 0.
  Statement s(db_, "INSERT OR REPLACE INTO reward_codes (code, gold, uses_left, catalog) VALUES (?, ?, ?, ?)");
  if (s.Bind(1, code).Bind(2, gold).Bind(3, uses).Bind(4, catalog).Step() != SQLITE_DONE) {
    error = sqlite3_errmsg(db_);
    return false;
  }
  return true;
}

int ServicesDb::Redeem(const std::string& code, const std::string& catalog, const std::string& uuid) {
  std::lock_guard<std::mutex> lock(mutex_);
  std::string error;
  // IMMEDIATE takes the write lock before the SELECT, so no other process can spend the last use
  // between the check and the UPDATE.
  if (!Exec("BEGIN IMMEDIATE", error)) return 0;
  int gold = 0;
  {
    // The enclosing block finalises the statements before the transaction ends; the SELECT would
    // otherwise still be open at COMMIT.
    Statement find(db_, "SELECT gold, uses_left, catalog FROM reward_codes WHERE code = ?");
    if (find.Bind(1, code).Step() == SQLITE_ROW && find.Int(1) > 0 &&
        (find.Text(2).empty() || find.Text(2) == catalog)) {
      const int value = find.Int(0);
      Statement mark(db_, "INSERT OR IGNORE INTO redemptions (code, uuid) VALUES (?, ?)");
      // OR IGNORE reports SQLITE_DONE for a duplicate too, so the change count tells the cases
      // apart: 1 for a first redemption, 0 for a repeat, which leaves gold at 0 and uses_left
      // untouched.
      if (mark.Bind(1, code).Bind(2, uuid).Step() == SQLITE_DONE && sqlite3_changes(db_) == 1) {
        Statement use(db_, "UPDATE reward_codes SET uses_left = uses_left - 1 WHERE code = ?");
        if (use.Bind(1, code).Step() == SQLITE_DONE) gold = value;
      }
    }
  }
  Exec(gold > 0 ? "COMMIT" : "ROLLBACK", error);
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
    // Shared by the sum and the update so that, under one write lock, exactly the rows counted are
    // marked. With waiting grants of 50 for any game, 30 for catalogue A and 20 for B, a claim
    // from A pays 80 and leaves the 20.
    const std::string waiting = " WHERE uuid = ? AND claimed_at IS NULL AND (catalog = '' OR catalog = ?)";
    // SUM over no rows is NULL; COALESCE turns it into 0, so a row comes back even when nothing
    // waits.
    Statement sum(db_, ("SELECT COALESCE(SUM(gold), 0) FROM grants" + waiting).c_str());
    ok = sum.Bind(1, uuid).Bind(2, catalog).Step() == SQLITE_ROW;
    if (ok) gold = sum.Int(0);
    if (ok && gold > 0) {
      Statement mark(db_, ("UPDATE grants SET claimed_at = strftime('%s', 'now')" + waiting).c_str());
      ok = mark.Bind(1, uuid).Bind(2, catalog).Step() == SQLITE_DONE;
    }
  }
  // If marking failed, the rollback leaves the grants claimable, so paying now would pay them
  // twice.
  if (!ok) gold = 0;
  Exec(ok && gold > 0 ? "COMMIT" : "ROLLBACK", error);
  return gold;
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
    // Stored text that does not parse is skipped, and the other blocks still count.
    if (auto n = ParseNetwork(s.Text(0))) list.Add(*n);
  }
  return list;
}

bool ServicesDb::AddEvents(const std::string& uuid, const std::vector<std::string>& lines) {
  std::lock_guard<std::mutex> lock(mutex_);
  std::string error;
  // One transaction stores the whole batch or none of it. After the first failed insert, ok stays
  // false and the remaining lines are not run.
  if (!Exec("BEGIN", error)) return false;
  bool ok = true;
  for (const std::string& line : lines) {
    Statement s(db_, "INSERT INTO events (uuid, line) VALUES (?, ?)");
    ok = ok && s.Bind(1, uuid).Bind(2, line).Step() == SQLITE_DONE;
  }
  Exec(ok ? "COMMIT" : "ROLLBACK", error);
  return ok;
}

int ServicesDb::EventCount() {
  std::lock_guard<std::mutex> lock(mutex_);
  Statement s(db_, "SELECT COUNT(*) FROM events");
  return s.Step() == SQLITE_ROW ? s.Int(0) : 0;
}

}  // namespace dm::services
