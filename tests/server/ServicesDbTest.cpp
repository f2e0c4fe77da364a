// Reward codes, grants, EU networks and analytics on SQLite and on PostgreSQL alike, with
// several servers' worth of connections racing for the same code.
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <libpq-fe.h>

#include <mutex>
#include <set>
#include <thread>

#include "OnlineBackends.h"
#include "services/AnalyticsQuota.h"
#include "services/Migrations.h"
#include "services/ServicesDb.h"

namespace dm::services {
namespace {

class ServicesDbTest : public ::testing::TestWithParam<std::string> {
 protected:
  void SetUp() override {
    DM_SKIP_WITHOUT_POSTGRES(GetParam());
    location_ = ":memory:";
    if (GetParam() == "PostgreSQL") location_ = testing::SharedScratchPostgres().NewDatabase();
    std::string error;
    db_ = ServicesDb::Open(location_, error);
    ASSERT_TRUE(db_) << error;
  }
  bool postgres() const { return GetParam() == "PostgreSQL"; }
  // Another server on the same database (PostgreSQL), or the same object (one SQLite
  // connection in memory cannot be opened twice).
  std::unique_ptr<ServicesDb> SecondServer() {
    std::string error;
    auto db = ServicesDb::Open(location_, error);
    EXPECT_TRUE(db) << error;
    return db;
  }
  std::int64_t StoredLineBytes() {
    return db_->database()
        .Run(postgres() ? "SELECT COALESCE(SUM(octet_length(line)), 0) FROM events"
                        : "SELECT COALESCE(SUM(length(CAST(line AS BLOB))), 0) FROM events")
        .Int(0, 0);
  }

  std::string location_;
  std::unique_ptr<ServicesDb> db_;
};

TEST_P(ServicesDbTest, CodesPayOncePerInstallUntilTheirUsesRunOut) {
  std::string error;
  ASSERT_TRUE(db_->AddRewardCode("TWO", 50, 2, "", error)) << error;
  ASSERT_TRUE(db_->AddRewardCode("ONLYB", 70, 9, "1002", error)) << error;
  struct Case {
    const char* code;
    const char* catalog;
    const char* uuid;
    int gold;
    const char* why;
  };
  const Case cases[] = {
      {"TWO", "1001", "AAAAAAAAAAAA", 50, "first install"},
      {"TWO", "1001", "AAAAAAAAAAAA", 0, "the same install again"},
      {"ONLYB", "1001", "AAAAAAAAAAAA", 0, "another game's code"},
      {"ONLYB", "1002", "AAAAAAAAAAAA", 70, "its own game"},
      {"NOPE", "1001", "BBBBBBBBBBBB", 0, "unknown"},
      {"TWO", "1001", "BBBBBBBBBBBB", 50, "second install"},
      {"TWO", "1001", "CCCCCCCCCCCC", 0, "used up"},
  };
  for (const Case& c : cases) EXPECT_EQ(db_->Redeem(c.code, c.catalog, c.uuid), c.gold) << c.why;
  // A refused try leaves no redemption behind: more uses later pay that install.
  ASSERT_TRUE(db_->AddRewardCode("TWO", 50, 1, "", error));
  EXPECT_EQ(db_->Redeem("TWO", "1001", "CCCCCCCCCCCC"), 50);
}

TEST_P(ServicesDbTest, AcknowledgedRedemptionRepeatsUntilConfirmed) {
  std::string error;
  ASSERT_TRUE(db_->AddRewardCode("GIFT", 40, 10, "", error));
  EXPECT_EQ(db_->Redeem("GIFT", "1001", "AAAAAAAAAAAA", "req-00000001"), 40);
  EXPECT_EQ(db_->Redeem("GIFT", "1001", "AAAAAAAAAAAA", "req-00000001"), 40) << "the answer was lost";
  EXPECT_EQ(db_->Redeem("GIFT", "1001", "AAAAAAAAAAAA", "req-00000002"), 0) << "another request of the install";
  EXPECT_TRUE(db_->ConfirmPayment("AAAAAAAAAAAA", "req-00000001"));
  EXPECT_EQ(db_->Redeem("GIFT", "1001", "AAAAAAAAAAAA", "req-00000001"), 0) << "final";
  EXPECT_EQ(db_->database().Run("SELECT uses_left FROM reward_codes WHERE code = 'GIFT'").Int(0, 0), 9);
}

TEST_P(ServicesDbTest, GrantsArePaidOnceHeldForTheirRequestAndFinalOnConfirm) {
  std::string error;
  ASSERT_TRUE(db_->AddGrant("AAAAAAAAAAAA", 100, "", error)) << error;
  ASSERT_TRUE(db_->AddGrant("AAAAAAAAAAAA", 7, "1002", error));
  EXPECT_EQ(db_->PayGrants("AAAAAAAAAAAA", "1001", "req-00000001"), 100) << "only this game's and every game's";
  EXPECT_EQ(db_->ClaimGrants("AAAAAAAAAAAA", "1001"), 0) << "held for the acknowledged request";
  ASSERT_TRUE(db_->AddGrant("AAAAAAAAAAAA", 5, "", error));
  EXPECT_EQ(db_->PayGrants("AAAAAAAAAAAA", "1001", "req-00000001"), 105) << "asked again, with the new grant";
  EXPECT_TRUE(db_->ConfirmPayment("AAAAAAAAAAAA", "req-00000001"));
  EXPECT_TRUE(db_->ConfirmPayment("AAAAAAAAAAAA", "req-00000001")) << "confirming again changes nothing";
  EXPECT_EQ(db_->PayGrants("AAAAAAAAAAAA", "1001", "req-00000002"), 0);
  EXPECT_EQ(db_->ClaimGrants("AAAAAAAAAAAA", "1002"), 7);
  EXPECT_EQ(db_->ClaimGrants("AAAAAAAAAAAA", "1002"), 0);
}

TEST_P(ServicesDbTest, EuNetworksAreKeptOnceEach) {
  std::string error;
  EXPECT_TRUE(db_->AddEuNetwork("192.0.2.0/24", error)) << error;
  EXPECT_TRUE(db_->AddEuNetwork("192.0.2.0/24", error)) << "again";
  EXPECT_TRUE(db_->AddEuNetwork("2001:db8::/32", error));
  EXPECT_FALSE(db_->AddEuNetwork("192.0.2.0/24'; DROP TABLE eu_networks; --", error));
  const NetworkList list = db_->EuNetworks();
  EXPECT_EQ(list.size(), 2u);
  EXPECT_TRUE(list.Contains("192.0.2.9"));
  EXPECT_TRUE(list.Contains("2001:db8::1"));
  EXPECT_FALSE(list.Contains("198.51.100.1"));
}

TEST_P(ServicesDbTest, AnalyticsPruneOldestToNinetyPercentAndKeepAnExactTotal) {
  db_->SetRetention(10'000, 0);
  const std::string line = "{\"event\":\"stage\",\"pad\":\"" + std::string(74, 'x') + "\"}";  // 100 bytes
  ASSERT_EQ(line.size(), 100u);
  for (int batch = 0; batch < 12; ++batch) {
    ASSERT_TRUE(db_->AddEvents("AAAAAAAAAAAA", std::vector<std::string>(10, line)));
  }
  // 12,000 bytes went in; past 10,000 the oldest went down to 9,000.
  EXPECT_LE(db_->StoredEventBytes(), 10'000);
  EXPECT_GE(db_->StoredEventBytes(), 9'000);
  EXPECT_EQ(db_->StoredEventBytes(), StoredLineBytes());
  EXPECT_EQ(db_->EventCount() * 100, db_->StoredEventBytes());
  const SqlResult first = db_->database().Run("SELECT MIN(id) FROM events");
  EXPECT_GT(first.Int(0, 0), 1) << "the oldest went first";

  // Age: rows older than the limit go on the next batch.
  db_->database().Run("UPDATE events SET received_at = 1000");
  db_->SetRetention(0, 3600);
  ASSERT_TRUE(db_->AddEvents("AAAAAAAAAAAA", {line}));
  EXPECT_EQ(db_->EventCount(), 1);
  EXPECT_EQ(db_->StoredEventBytes(), 100);
}

// Two servers on one database, many workers each: a code with 10 uses pays 10 installs,
// never an install twice, and a grant is paid once.
TEST_P(ServicesDbTest, RacingServersNeverPayTwiceNorPastTheUses) {
  if (!postgres()) GTEST_SKIP() << "one in-memory SQLite database cannot be shared by two servers";
  std::string error;
  ASSERT_TRUE(db_->AddRewardCode("RACE", 5, 10, "", error));
  ASSERT_TRUE(db_->AddGrant("AAAAAAAAAAAA", 300, "", error));
  auto other = SecondServer();
  ASSERT_TRUE(other);
  std::atomic<int> gold{0};
  std::atomic<int> grantGold{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < 8; ++t) {
    threads.emplace_back([&, t] {
      ServicesDb& server = t % 2 == 0 ? *db_ : *other;
      for (int i = 0; i < 6; ++i) {
        // 48 tries from 24 installs, each install on both servers.
        char uuid[13];
        std::snprintf(uuid, sizeof uuid, "%012d", (t / 2) * 6 + i);
        gold += server.Redeem("RACE", "1001", uuid);
        grantGold += server.ClaimGrants("AAAAAAAAAAAA", "1001");
      }
    });
  }
  for (auto& t : threads) t.join();
  EXPECT_EQ(gold.load(), 50);
  EXPECT_EQ(grantGold.load(), 300);
  EXPECT_EQ(db_->database().Run("SELECT uses_left FROM reward_codes WHERE code = 'RACE'").Int(0, 0), 0);
  EXPECT_EQ(db_->database().Run("SELECT COUNT(*) FROM redemptions WHERE code = 'RACE'").Int(0, 0), 10);
}

// The quota windows live in the database: a second server sees what the first counted.
TEST_P(ServicesDbTest, AnalyticsQuotasAreSharedByServersOnOneDatabase) {
  auto other = postgres() ? SecondServer() : nullptr;
  SqlDatabase& second = other ? other->database() : db_->database();
  AnalyticsQuotaConfig config;
  config.installEventsPerHour = 5;
  config.globalEventsPerMinute = 8;
  AnalyticsQuota a(config, db_->database());
  AnalyticsQuota b(config, second);
  const std::int64_t now = 1'800'000'000 - 1'800'000'000 % 3600 + 10;  // 10 s into an hour
  using V = AnalyticsQuota::Verdict;
  EXPECT_EQ(a.Take("AAAAAAAAAAAA", 3, 30, now).verdict, V::Take);
  const AnalyticsQuota::Answer install = b.Take("AAAAAAAAAAAA", 3, 30, now);
  EXPECT_EQ(install.verdict, V::InstallOverQuota) << "the other server counted the first three";
  EXPECT_EQ(install.retryAfterSeconds, 3590);
  EXPECT_EQ(b.Take("AAAAAAAAAAAA", 2, 20, now).verdict, V::Take);
  EXPECT_EQ(b.Take("BBBBBBBBBBBB", 3, 30, now + 1).verdict, V::Take);
  const AnalyticsQuota::Answer everyone = a.Take("CCCCCCCCCCCC", 1, 10, now + 2);
  EXPECT_EQ(everyone.verdict, V::ServerOverQuota) << "8 of 8 this minute";
  EXPECT_EQ(everyone.retryAfterSeconds, 48);
  EXPECT_EQ(a.Take("CCCCCCCCCCCC", 1, 10, now + 60).verdict, V::Take) << "a new minute";
  EXPECT_EQ(b.Take("AAAAAAAAAAAA", 1, 10, now + 60).verdict, V::InstallOverQuota) << "the same hour";
  EXPECT_EQ(b.Take("AAAAAAAAAAAA", 1, 10, now + 3600).verdict, V::Take) << "a new hour";
}

INSTANTIATE_TEST_SUITE_P(Backends, ServicesDbTest, ::testing::Values("SQLite", "PostgreSQL"), testing::BackendName);

// SQLite files as servers before this one left them: the reward tables made outside the
// numbered steps, in the oldest without the columns of acknowledged payments; in the last
// release's beside the online records of the first step.
const char* const kBeforeAcknowledgedPayments = R"sql(
CREATE TABLE reward_codes (code TEXT PRIMARY KEY, gold INTEGER NOT NULL, uses_left INTEGER NOT NULL,
                           catalog TEXT NOT NULL DEFAULT '');
CREATE TABLE redemptions (code TEXT NOT NULL, uuid TEXT NOT NULL,
                          redeemed_at INTEGER NOT NULL DEFAULT (strftime('%s', 'now')), PRIMARY KEY (code, uuid));
CREATE TABLE grants (id INTEGER PRIMARY KEY AUTOINCREMENT, uuid TEXT NOT NULL, gold INTEGER NOT NULL,
                     catalog TEXT NOT NULL DEFAULT '', claimed_at INTEGER);
CREATE INDEX grants_by_uuid ON grants (uuid, claimed_at);
CREATE TABLE eu_networks (cidr TEXT PRIMARY KEY);
CREATE TABLE events (id INTEGER PRIMARY KEY AUTOINCREMENT, uuid TEXT NOT NULL,
                     received_at INTEGER NOT NULL DEFAULT (strftime('%s', 'now')), line TEXT NOT NULL);
INSERT INTO reward_codes VALUES ('OLD', 25, 3, '');
INSERT INTO redemptions (code, uuid) VALUES ('OLD', 'AAAAAAAAAAAA');
INSERT INTO grants (uuid, gold) VALUES ('BBBBBBBBBBBB', 60);
INSERT INTO grants (uuid, gold, claimed_at) VALUES ('BBBBBBBBBBBB', 999, 5);
INSERT INTO eu_networks VALUES ('192.0.2.0/24');
INSERT INTO events (uuid, line) VALUES ('AAAAAAAAAAAA', '{"event":"é"}');
)sql";

std::string OlderSchema(const std::string& name) {
  if (name == "BeforeAcknowledgedPayments") return kBeforeAcknowledgedPayments;
  std::ifstream in(DM_SERVER_FIXTURES "/services-last-release.sql");
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

class OlderFileTest : public ::testing::TestWithParam<std::string> {
 protected:
  void SetUp() override {
    path_ = ::testing::TempDir() + "older-services-" + std::to_string(::getpid()) + ".db";
    std::filesystem::remove(path_);
    std::string error;
    auto raw = SqlDatabase::Open(path_, error);
    ASSERT_TRUE(raw) << error;
    const std::string schema = OlderSchema(GetParam());
    ASSERT_FALSE(schema.empty());
    ASSERT_TRUE(raw->RunScript(schema, error)) << error;
  }
  void TearDown() override {
    for (const char* end : {"", "-wal", "-shm"}) std::filesystem::remove(path_ + end);
  }
  // Everything the file held, still there and still paying once.
  static void ExpectOlderRecords(ServicesDb& db) {
    EXPECT_EQ(db.Redeem("OLD", "1001", "AAAAAAAAAAAA"), 0) << "redeemed under the older server";
    EXPECT_EQ(db.Redeem("OLD", "1001", "CCCCCCCCCCCC", "req-00000001"), 25);
    EXPECT_EQ(db.PayGrants("BBBBBBBBBBBB", "1001", "req-00000002"), 60) << "the claimed 999 stays paid";
    EXPECT_TRUE(db.ConfirmPayment("BBBBBBBBBBBB", "req-00000002"));
    EXPECT_EQ(db.ClaimGrants("BBBBBBBBBBBB", "1001"), 0);
    EXPECT_TRUE(db.EuNetworks().Contains("192.0.2.1"));
    EXPECT_EQ(db.EventCount(), 1);
    EXPECT_EQ(db.StoredEventBytes(), 14) << "counted in bytes, not characters";
  }

  std::string path_;
};

TEST_P(OlderFileTest, IsMigratedInPlaceAndKeepsItsRecords) {
  std::string error;
  {
    auto db = ServicesDb::Open(path_, error);
    ASSERT_TRUE(db) << error;
    EXPECT_EQ(SchemaVersion(db->database()), LatestSchemaVersion());
    ExpectOlderRecords(*db);
  }
  auto again = ServicesDb::Open(path_, error);
  ASSERT_TRUE(again) << error << " (reopening a migrated file)";
  EXPECT_EQ(again->Redeem("OLD", "1001", "CCCCCCCCCCCC"), 0);
  EXPECT_EQ(again->Redeem("OLD", "1001", "DDDDDDDDDDDD"), 25);
  if (GetParam() == "LastRelease") {
    auto online = OnlineStore::Open(SqlDatabase::Open(path_, error), error);
    ASSERT_TRUE(online) << error;
    EXPECT_EQ(online->DisplayName("acc1"), "Ana");
    ASSERT_TRUE(online->LoadSave("acc1"));
    EXPECT_EQ(online->LoadSave("acc1")->saveCount, 7);
  }
}

TEST_P(OlderFileTest, IsCopiedIntoPostgresOnceWithoutPayingAgain) {
  DM_SKIP_WITHOUT_POSTGRES(std::string("PostgreSQL"));
  std::string error;
  auto older = ServicesDb::Open(path_, error);
  ASSERT_TRUE(older) << error;
  const std::string url = testing::SharedScratchPostgres().NewDatabase();
  auto db = ServicesDb::Open(url, error);
  ASSERT_TRUE(db) << error;
  bool copied = false;
  ASSERT_TRUE(db->ImportOnce(*older, error, &copied)) << error;
  EXPECT_TRUE(copied);
  ExpectOlderRecords(*db);
  // A second server started on the same file copies nothing.
  auto second = ServicesDb::Open(url, error);
  ASSERT_TRUE(second && second->ImportOnce(*older, error, &copied)) << error;
  EXPECT_FALSE(copied);
  EXPECT_EQ(second->EventCount(), 1);
  EXPECT_EQ(second->Redeem("OLD", "1001", "EEEEEEEEEEEE"), 25);
  EXPECT_EQ(second->Redeem("OLD", "1001", "FFFFFFFFFFFF"), 25);
  EXPECT_EQ(second->Redeem("OLD", "1001", "GGGGGGGGGGGG"), 0) << "the three uses left are spent";
}

// Servers started together on a new database: one applies each step, the others wait and
// find it done.
INSTANTIATE_TEST_SUITE_P(Files, OlderFileTest, ::testing::Values("BeforeAcknowledgedPayments", "LastRelease"),
                         testing::BackendName);

TEST(MigrationsTest, ServersStartingTogetherOnANewPostgresDatabaseAllOpenIt) {
  DM_SKIP_WITHOUT_POSTGRES(std::string("PostgreSQL"));
  const std::string url = testing::SharedScratchPostgres().NewDatabase();
  std::atomic<int> opened{0};
  std::vector<std::thread> servers;
  for (int i = 0; i < 6; ++i) {
    servers.emplace_back([&] {
      std::string error;
      if (ServicesDb::Open(url, error)) {
        ++opened;
      } else {
        ADD_FAILURE() << error;
      }
    });
  }
  for (auto& t : servers) t.join();
  EXPECT_EQ(opened.load(), 6);
}

TEST(SqlDatabaseTest, LoggedLocationsHideThePassword) {
  struct Case {
    const char* location;
    const char* logged;
  };
  const Case cases[] = {
      {"postgresql://svc:s3cr%40t@db.example:5432/draymarch", "postgresql://svc:***@db.example:5432/draymarch"},
      {"postgres://svc@db.example/draymarch", "postgres://svc@db.example/draymarch"},
      {"postgresql:///draymarch?host=/run/pg&password=hunter2&sslmode=require",
       "postgresql:///draymarch?host=/run/pg&password=***&sslmode=require"},
      {"postgresql://a:b@h/d?password=c", "postgresql://a:***@h/d?password=***"},
      {"services.db", "services.db"},
  };
  for (const Case& c : cases) EXPECT_EQ(SqlDatabase::Masked(c.location), c.logged);
}

// The pool: a bounded number of connections, never one shared by two threads at once, and
// a connection the server cut is replaced without the caller seeing a failure.
TEST(PostgresPoolTest, BoundedExclusiveAndReopensBrokenConnections) {
  DM_SKIP_WITHOUT_POSTGRES(std::string("PostgreSQL"));
  std::string error;
  auto db = SqlDatabase::Open(testing::SharedScratchPostgres().NewDatabase(), error, 3);
  ASSERT_TRUE(db) << error;
  std::mutex mutex;
  std::set<std::string> inUse;
  std::set<std::string> seen;
  std::atomic<int> shared{0};
  std::atomic<int> failed{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < 8; ++t) {
    threads.emplace_back([&] {
      for (int i = 0; i < 5; ++i) {
        const bool ok = db->Transaction([&](SqlSession& s) {
          const std::string pid = s.Run("SELECT pg_backend_pid()").Text(0, 0);
          {
            std::lock_guard<std::mutex> lock(mutex);
            if (!inUse.insert(pid).second) ++shared;
            seen.insert(pid);
          }
          s.Run("SELECT pg_sleep(0.01)");
          const bool same = s.Run("SELECT pg_backend_pid()").Text(0, 0) == pid;
          std::lock_guard<std::mutex> lock(mutex);
          inUse.erase(pid);
          return same;
        });
        if (!ok) ++failed;
      }
    });
  }
  for (auto& t : threads) t.join();
  EXPECT_EQ(shared.load(), 0);
  EXPECT_EQ(failed.load(), 0);
  EXPECT_LE(seen.size(), 3u);

  // The server ends every connection of this pool (a restart, an idle cut).
  PGconn* admin = PQconnectdb(testing::SharedScratchPostgres().Url("postgres").c_str());
  ASSERT_EQ(PQstatus(admin), CONNECTION_OK);
  for (const std::string& pid : seen) PQclear(PQexec(admin, ("SELECT pg_terminate_backend(" + pid + ")").c_str()));
  PQfinish(admin);
  ::testing::internal::CaptureStderr();
  for (int i = 0; i < 4; ++i) EXPECT_EQ(db->Run("SELECT 1 + 1").Text(0, 0), "2") << "call " << i;
  EXPECT_TRUE(db->Transaction([](SqlSession& s) { return s.Run("SELECT 1").ok; }));
  const std::string log = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(log.find("a PostgreSQL connection was lost"), std::string::npos) << log;
}

}  // namespace
}  // namespace dm::services
