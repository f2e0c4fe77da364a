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
};

// Applies every step the database has not seen yet, each in its own transaction.
bool ApplyMigrations(SqlDatabase& db, std::string& error);
int SchemaVersion(SqlDatabase& db);
int LatestSchemaVersion();

}  // namespace dm::services
