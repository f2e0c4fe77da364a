#pragma once
// Runs a test suite on each database the services can use: an in-memory SQLite database
// and a throw-away PostgreSQL server (skipped, saying why, where PostgreSQL cannot start).
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ScratchPostgres.h"
#include "services/OnlineStore.h"

namespace dm::testing {

inline std::string BackendName(const ::testing::TestParamInfo<std::string>& info) { return info.param; }

// A fresh store on the backend named by the test's parameter; null after GTEST_SKIP.
inline std::unique_ptr<services::OnlineStore> OpenBackend(const std::string& backend, std::string& location) {
  location = ":memory:";
  if (backend == "PostgreSQL") {
    ScratchPostgres& pg = SharedScratchPostgres();
    if (!pg.running()) return nullptr;
    location = pg.NewDatabase();
  }
  std::string error;
  auto store = services::OnlineStore::Open(services::SqlDatabase::Open(location, error), error);
  EXPECT_TRUE(store) << error;
  return store;
}

#define DM_SKIP_WITHOUT_POSTGRES(backend)                                                              \
  if ((backend) == "PostgreSQL" && !::dm::testing::SharedScratchPostgres().running()) {                 \
    GTEST_SKIP() << "PostgreSQL cannot start here: " << ::dm::testing::SharedScratchPostgres().problem(); \
  }

}  // namespace dm::testing
