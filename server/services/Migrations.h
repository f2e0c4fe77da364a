#pragma once
// The online services' schema, as numbered steps applied in order and recorded in
// schema_migrations, so a database made by an older server is brought up to date on open.
#include <string>

#include "services/SqlDatabase.h"

namespace dm::services {

struct Migration {
  int version;
  std::string name;
  std::string sqlite;    // the step for SQLite
  std::string postgres;  // the same for PostgreSQL; empty when the SQLite text serves both
  // Run after the text in the same transaction, for what plain SQL cannot say (adding a
  // column only where an older file lacks it); may be null.
  bool (*adopt)(SqlSession& session, SqlDatabase::Dialect dialect, std::string& error);
};

// Applies every step the database has not seen yet, each in its own transaction.
bool ApplyMigrations(SqlDatabase& db, std::string& error);
int SchemaVersion(SqlDatabase& db);
int LatestSchemaVersion();

}  // namespace dm::services
