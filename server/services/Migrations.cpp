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

// Only the numbered key of save_versions differs between the two.
const std::vector<Migration>& AllMigrations() {
  static const std::vector<Migration> migrations = {
      {1, "accounts, link codes, cloud saves and leaderboards",
       std::string(kOnlineTablesHead) + "  seq INTEGER PRIMARY KEY AUTOINCREMENT," + kOnlineTablesTail,
       std::string(kOnlineTablesHead) + "  seq BIGSERIAL PRIMARY KEY," + kOnlineTablesTail},
  };
  return migrations;
}

}  // namespace

int LatestSchemaVersion() { return AllMigrations().back().version; }

int SchemaVersion(SqlDatabase& db) {
  const SqlResult r = db.Run("SELECT COALESCE(MAX(version), 0) FROM schema_migrations");
  return r.HasRow() ? static_cast<int>(r.Int(0, 0)) : 0;
}

bool ApplyMigrations(SqlDatabase& db, std::string& error) {
  if (!db.RunScript("CREATE TABLE IF NOT EXISTS schema_migrations (version BIGINT PRIMARY KEY, name TEXT NOT NULL)",
                    error)) {
    return false;
  }
  for (const Migration& m : AllMigrations()) {
    if (SchemaVersion(db) >= m.version) continue;
    const std::string& step = db.dialect() == SqlDatabase::Dialect::Postgres && !m.postgres.empty() ? m.postgres : m.sqlite;
    // Two processes starting on one PostgreSQL database at once: the second waits on the
    // lock, then finds the step recorded and its own insert of the version fails, rolling
    // its copy back.
    const std::string script = std::string("BEGIN;\n") + step +
                               "\nINSERT INTO schema_migrations (version, name) VALUES (" + std::to_string(m.version) +
                               ", 'step " + std::to_string(m.version) + "');\nCOMMIT;";
    if (!db.RunScript(script, error)) {
      std::string ignored;
      db.RunScript("ROLLBACK", ignored);
      if (SchemaVersion(db) >= m.version) continue;  // another process applied it meanwhile
      error = "migration " + std::to_string(m.version) + " (" + m.name + ") failed: " + error;
      return false;
    }
  }
  return true;
}

}  // namespace dm::services
