#include "services/Migrations.h"

#include <vector>

namespace dm::services {

namespace {

// Never edit a step that has shipped: add the next one. Times are whole seconds since 1970,
// set by the server, so both databases read them alike.
const char* const kOnlineTablesHead = R"sql(
CREATE TABLE accounts (
  id TEXT PRIMARY KEY,
  display_name TEXT NOT NULL,
  created_at BIGINT NOT NULL
);
CREATE TABLE tokens (
  token_hash TEXT PRIMARY KEY,
  account_id TEXT NOT NULL REFERENCES accounts (id),
  created_at BIGINT NOT NULL
);
CREATE INDEX tokens_by_account ON tokens (account_id);
CREATE TABLE link_codes (
  code_hash TEXT PRIMARY KEY,
  account_id TEXT NOT NULL REFERENCES accounts (id),
  expires_at BIGINT NOT NULL
);
CREATE TABLE saves (
  account_id TEXT PRIMARY KEY REFERENCES accounts (id),
  save_count BIGINT NOT NULL,
  record TEXT NOT NULL,
  updated_at BIGINT NOT NULL
);
CREATE TABLE save_versions (
)sql";
const char* const kOnlineTablesTail = R"sql(
  account_id TEXT NOT NULL REFERENCES accounts (id),
  received_at BIGINT NOT NULL,
  save_count BIGINT NOT NULL,
  record TEXT NOT NULL
);
CREATE INDEX save_versions_by_account ON save_versions (account_id, seq);
CREATE TABLE scores (
  board TEXT NOT NULL,
  account_id TEXT NOT NULL REFERENCES accounts (id),
  score BIGINT NOT NULL,
  updated_at BIGINT NOT NULL,
  PRIMARY KEY (board, account_id)
);
CREATE INDEX scores_by_board ON scores (board, score);
CREATE TABLE achievements (
  account_id TEXT NOT NULL REFERENCES accounts (id),
  achievement TEXT NOT NULL,
  steps BIGINT NOT NULL,
  updated_at BIGINT NOT NULL,
  PRIMARY KEY (account_id, achievement)
);
)sql";

// Reward codes and their redemptions, grants set aside for an install, EU address blocks
// and analytics events. Older servers made these tables themselves in the SQLite file, so
// they may already be there (then this step adds only what they lack).
const char* const kRewardTablesHead = R"sql(
CREATE TABLE IF NOT EXISTS reward_codes (
  code TEXT PRIMARY KEY,
  gold BIGINT NOT NULL,
  uses_left BIGINT NOT NULL,
  catalog TEXT NOT NULL DEFAULT ''
);
CREATE TABLE IF NOT EXISTS redemptions (
  code TEXT NOT NULL,
  uuid TEXT NOT NULL,
  redeemed_at BIGINT NOT NULL,
  request_id TEXT,
  gold BIGINT NOT NULL DEFAULT 0,
  confirmed_at BIGINT,
  PRIMARY KEY (code, uuid)
);
CREATE TABLE IF NOT EXISTS eu_networks (cidr TEXT PRIMARY KEY);
CREATE TABLE IF NOT EXISTS grants (
)sql";
const char* const kRewardTablesMiddle = R"sql(
  uuid TEXT NOT NULL,
  gold BIGINT NOT NULL,
  catalog TEXT NOT NULL DEFAULT '',
  claimed_at BIGINT,
  request_id TEXT
);
CREATE INDEX IF NOT EXISTS grants_by_uuid ON grants (uuid, claimed_at);
CREATE TABLE IF NOT EXISTS events (
)sql";
const char* const kRewardTablesTail = R"sql(
  uuid TEXT NOT NULL,
  received_at BIGINT NOT NULL,
  line TEXT NOT NULL
);
)sql";

std::string RewardTables(const std::string& serialKey) {
  return std::string(kRewardTablesHead) + serialKey + kRewardTablesMiddle + serialKey + kRewardTablesTail;
}

// Files from before payments were acknowledged have grants and redemptions without these.
bool AddAcknowledgementColumns(SqlSession& session, SqlDatabase::Dialect dialect, std::string& error) {
  struct Column {
    const char* table;
    const char* name;
    const char* type;
  };
  static const Column kColumns[] = {{"grants", "request_id", "TEXT"},
                                    {"redemptions", "request_id", "TEXT"},
                                    {"redemptions", "gold", "BIGINT NOT NULL DEFAULT 0"},
                                    {"redemptions", "confirmed_at", "BIGINT"}};
  if (dialect == SqlDatabase::Dialect::Postgres) return true;  // PostgreSQL never had the old tables
  for (const Column& c : kColumns) {
    const SqlResult has = session.Run("SELECT 1 FROM pragma_table_info(?) WHERE name = ?", {c.table, c.name});
    if (!has.ok) {
      error = has.error;
      return false;
    }
    if (has.HasRow()) continue;
    if (!session.RunScript(std::string("ALTER TABLE ") + c.table + " ADD COLUMN " + c.name + " " + c.type, error)) {
      return false;
    }
  }
  return true;
}

// The analytics bytes kept, as one running total every server sharing the database updates
// with its inserts and prunes (summing a gigabyte of lines for each batch would not do).
const char* const kEventUsageSqlite = R"sql(
CREATE INDEX IF NOT EXISTS grants_by_request ON grants (uuid, request_id);
CREATE TABLE event_usage (id BIGINT PRIMARY KEY, bytes BIGINT NOT NULL);
INSERT INTO event_usage (id, bytes) SELECT 1, COALESCE(SUM(length(CAST(line AS BLOB))), 0) FROM events;
)sql";
const char* const kEventUsagePostgres = R"sql(
CREATE INDEX IF NOT EXISTS grants_by_request ON grants (uuid, request_id);
CREATE TABLE event_usage (id BIGINT PRIMARY KEY, bytes BIGINT NOT NULL);
INSERT INTO event_usage (id, bytes) SELECT 1, COALESCE(SUM(octet_length(line)), 0) FROM events;
)sql";

// Only the numbered keys differ between the two in the first steps.
const std::vector<Migration>& AllMigrations() {
  static const std::vector<Migration> migrations = {
      {1, "accounts, link codes, cloud saves and leaderboards",
       std::string(kOnlineTablesHead) + "  seq INTEGER PRIMARY KEY AUTOINCREMENT," + kOnlineTablesTail,
       std::string(kOnlineTablesHead) + "  seq BIGSERIAL PRIMARY KEY," + kOnlineTablesTail, nullptr},
      {2, "reward codes, grants, EU networks and analytics events",
       RewardTables("  id INTEGER PRIMARY KEY AUTOINCREMENT,"), RewardTables("  id BIGSERIAL PRIMARY KEY,"),
       AddAcknowledgementColumns},
      {3, "analytics byte total", kEventUsageSqlite, kEventUsagePostgres, nullptr},
      {4, "the database's own id and the older stores copied into it",
       "CREATE TABLE store_identity (id TEXT PRIMARY KEY);\n"
       "CREATE TABLE imported_stores (id TEXT PRIMARY KEY, imported_at BIGINT NOT NULL);",
       "", nullptr},
      {5, "analytics quota windows",
       "CREATE TABLE analytics_windows (scope TEXT PRIMARY KEY, started_at BIGINT NOT NULL, events BIGINT NOT NULL, "
       "bytes BIGINT NOT NULL);",
       "", nullptr},
  };
  return migrations;
}

// Any number, the same in every server: the lock that lets one process migrate at a time.
constexpr std::int64_t kMigrationLock = 0x44524D4D;

}  // namespace

int LatestSchemaVersion() { return AllMigrations().back().version; }

int SchemaVersion(SqlDatabase& db) {
  const SqlResult r = db.Run("SELECT COALESCE(MAX(version), 0) FROM schema_migrations");
  return r.HasRow() ? static_cast<int>(r.Int(0, 0)) : 0;
}

bool ApplyMigrations(SqlDatabase& db, std::string& error) {
  const bool postgres = db.dialect() == SqlDatabase::Dialect::Postgres;
  // Under the lock as well: two PostgreSQL sessions creating the same table at once can
  // both pass "IF NOT EXISTS" and the second then fails.
  const bool ready = db.Transaction(
      [&](SqlSession& session) {
        return (!postgres || session.Run("SELECT pg_advisory_xact_lock(?)", {kMigrationLock}).ok) &&
               session.RunScript(
                   "CREATE TABLE IF NOT EXISTS schema_migrations (version BIGINT PRIMARY KEY, name TEXT NOT NULL)",
                   error);
      },
      &error);
  if (!ready) return false;
  for (const Migration& m : AllMigrations()) {
    if (SchemaVersion(db) >= m.version) continue;
    const std::string& step = postgres && !m.postgres.empty() ? m.postgres : m.sqlite;
    std::string failure;
    const bool applied = db.Transaction(
        [&](SqlSession& session) {
          // Two processes starting on one PostgreSQL database at once: the second waits
          // here until the first has committed, then finds the step done. (SQLite's
          // transaction already holds the file's write lock.)
          if (postgres && !session.Run("SELECT pg_advisory_xact_lock(?)", {kMigrationLock}).ok) return false;
          const SqlResult done = session.Run("SELECT 1 FROM schema_migrations WHERE version = ?",
                                             {static_cast<std::int64_t>(m.version)});
          if (!done.ok) return false;
          if (done.HasRow()) return true;
          if (!session.RunScript(step, failure)) return false;
          if (m.adopt != nullptr && !m.adopt(session, db.dialect(), failure)) return false;
          return session.Run("INSERT INTO schema_migrations (version, name) VALUES (?, ?)",
                             {static_cast<std::int64_t>(m.version), m.name})
              .ok;
        },
        &failure);
    if (!applied && SchemaVersion(db) < m.version) {
      error = "migration " + std::to_string(m.version) + " (" + m.name + ") failed: " + failure;
      return false;
    }
  }
  return true;
}

}  // namespace dm::services
