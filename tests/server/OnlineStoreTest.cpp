// The online records on SQLite and on PostgreSQL alike.
#include <gtest/gtest.h>

#include <set>
#include <thread>

#include "OnlineBackends.h"
#include "services/Migrations.h"
#include "services/Secrets.h"

namespace dm::services {
namespace {

class OnlineStoreTest : public ::testing::TestWithParam<std::string> {
 protected:
  void SetUp() override {
    DM_SKIP_WITHOUT_POSTGRES(GetParam());
    store_ = testing::OpenBackend(GetParam(), location_);
    ASSERT_TRUE(store_);
  }
  std::string NewAccount(const std::string& name) {
    auto a = store_->CreateAccount(name, kNow);
    EXPECT_TRUE(a);
    return a ? a->accountId : "";
  }

  static constexpr std::int64_t kNow = 1'800'000'000;
  std::string location_;
  std::unique_ptr<OnlineStore> store_;
};

TEST_P(OnlineStoreTest, MigrationsRunOnceAndReopenCleanly) {
  EXPECT_EQ(SchemaVersion(store_->database()), LatestSchemaVersion());
  if (GetParam() == "SQLite") return;  // an in-memory file cannot be reopened
  std::string error;
  auto again = OnlineStore::Open(SqlDatabase::Open(location_, error), error);
  ASSERT_TRUE(again) << error;
  EXPECT_EQ(SchemaVersion(again->database()), LatestSchemaVersion());
}

TEST_P(OnlineStoreTest, TokensAreStoredOnlyAsHashesAndIdentifyTheirAccount) {
  auto a = store_->CreateAccount("Ana", kNow);
  auto b = store_->CreateAccount("Bo", kNow);
  ASSERT_TRUE(a && b);
  EXPECT_EQ(a->token.size(), 64u) << "256 random bits";
  EXPECT_NE(a->token, b->token);
  EXPECT_EQ(store_->Authenticate(a->token), a->accountId);
  EXPECT_EQ(store_->Authenticate(b->token), b->accountId);
  std::string wrong = a->token;
  wrong.back() = wrong.back() == '0' ? '1' : '0';
  for (const std::string& bad : {wrong, std::string(), Sha256Hex(a->token), a->accountId}) {
    EXPECT_FALSE(store_->Authenticate(bad)) << bad;
  }
  const SqlResult stored = store_->database().Run("SELECT token_hash FROM tokens");
  for (const auto& row : stored.rows) {
    EXPECT_NE(*row[0], a->token);
    EXPECT_NE(*row[0], b->token);
  }
  EXPECT_TRUE(store_->SetDisplayName(a->accountId, "Ana P."));
  EXPECT_EQ(store_->DisplayName(a->accountId), "Ana P.");
}

TEST_P(OnlineStoreTest, LinkCodesAreOneTimeAndExpire) {
  const std::string account = NewAccount("Ana");
  auto code = store_->MakeLinkCode(account, kNow);
  ASSERT_TRUE(code);
  EXPECT_EQ(code->size(), OnlineStore::kLinkCodeLength);
  auto joined = store_->RedeemLinkCode(*code, kNow + 60);
  ASSERT_TRUE(joined);
  EXPECT_EQ(joined->accountId, account);
  EXPECT_EQ(store_->Authenticate(joined->token), account) << "the second install has a token of its own";
  EXPECT_FALSE(store_->RedeemLinkCode(*code, kNow + 61)) << "spent";

  auto late = store_->MakeLinkCode(account, kNow);
  ASSERT_TRUE(late);
  EXPECT_FALSE(store_->RedeemLinkCode(*late, kNow + OnlineStore::kLinkCodeSeconds)) << "expired";
  EXPECT_FALSE(store_->RedeemLinkCode("AAAAAAAA", kNow));
}

TEST_P(OnlineStoreTest, HigherSaveCountWinsAndEveryUploadIsKept) {
  const std::string account = NewAccount("Ana");
  const std::string other = NewAccount("Bo");
  EXPECT_FALSE(store_->LoadSave(account));
  const struct {
    std::int64_t count;
    const char* record;
    bool inUse;
    std::int64_t current;
  } uploads[] = {
      {3, "A3", true, 3},
      {5, "A5", true, 5},
      {4, "B4 (offline device)", false, 5},
      {5, "B5 (same count, other record)", false, 5},
      {6, "B6", true, 6},
  };
  for (const auto& u : uploads) {
    const auto out = store_->UploadSave(account, u.count, u.record, kNow);
    ASSERT_TRUE(out.ok) << u.record;
    EXPECT_EQ(out.inUse, u.inUse) << u.record;
    EXPECT_EQ(out.currentCount, u.current) << u.record;
  }
  EXPECT_EQ(store_->LoadSave(account)->record, "B6");
  const auto versions = store_->SaveVersions(account);
  ASSERT_EQ(versions.size(), 5u);
  EXPECT_EQ(versions[1].record, "B5 (same count, other record)") << "a conflict keeps both";
  EXPECT_EQ(versions[3].record, "A5");
  EXPECT_FALSE(store_->LoadSave(other)) << "one account's save is not another's";

  for (int i = 0; i < 20; ++i) store_->UploadSave(account, 100 + i, "later", kNow);
  EXPECT_EQ(store_->SaveVersions(account).size(), static_cast<size_t>(OnlineStore::kKeptVersions));
  EXPECT_EQ(store_->LoadSave(account)->saveCount, 119);
}

TEST_P(OnlineStoreTest, BoardsKeepBestScoresAndRankAccounts) {
  const std::string ana = NewAccount("Ana"), bo = NewAccount("Bo"), cy = NewAccount("Cy");
  EXPECT_EQ(store_->SubmitScore(ana, "stars", 30, kNow), 30);
  EXPECT_EQ(store_->SubmitScore(bo, "stars", 50, kNow + 1), 50);
  EXPECT_EQ(store_->SubmitScore(cy, "stars", 30, kNow + 2), 30);
  EXPECT_EQ(store_->SubmitScore(bo, "stars", 10, kNow + 3), 50) << "never lowered";
  EXPECT_EQ(store_->SubmitScore(ana, "gold", 999, kNow), 999) << "boards are apart";
  const auto top = store_->TopScores("stars", 10);
  ASSERT_EQ(top.size(), 3u);
  EXPECT_EQ(top[0].displayName, "Bo");
  EXPECT_EQ(top[1].displayName, "Ana") << "of equal scores the first reached leads";
  EXPECT_EQ(top[2].displayName, "Cy");
  EXPECT_EQ(store_->TopScores("stars", 1).size(), 1u);
  std::int64_t score = 0;
  EXPECT_EQ(store_->Rank(bo, "stars", &score), 1);
  EXPECT_EQ(score, 50);
  EXPECT_EQ(store_->Rank(cy, "stars"), 2) << "equal scores share a rank";
  EXPECT_FALSE(store_->Rank(cy, "gold"));
}

TEST_P(OnlineStoreTest, AchievementStepsOnlyRise) {
  const std::string ana = NewAccount("Ana");
  EXPECT_EQ(store_->StepAchievement(ana, "park10", 4, kNow), 4);
  EXPECT_EQ(store_->StepAchievement(ana, "park10", 2, kNow), 4) << "an old report from an offline stretch";
  EXPECT_EQ(store_->StepAchievement(ana, "park10", 10, kNow), 10);
  EXPECT_EQ(store_->Achievements(ana), (std::vector<std::pair<std::string, std::int64_t>>{{"park10", 10}}));
}

// Several services processes share one PostgreSQL database: uploads racing from many
// connections lose no save and leave the highest count in use.
TEST_P(OnlineStoreTest, ConcurrentUploadsFromSeveralConnectionsLoseNothing) {
  if (GetParam() == "SQLite") GTEST_SKIP() << "one SQLite connection serialises every call";
  const std::string account = NewAccount("Ana");
  std::vector<std::thread> threads;
  std::atomic<int> failures{0};
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&, t] {
      std::string error;
      auto store = OnlineStore::Open(SqlDatabase::Open(location_, error), error);
      if (!store) {
        ++failures;
        return;
      }
      for (int i = 0; i < 10; ++i) {
        if (!store->UploadSave(account, t * 10 + i, "r", kNow).ok) ++failures;
      }
    });
  }
  for (auto& t : threads) t.join();
  EXPECT_EQ(failures.load(), 0);
  EXPECT_EQ(store_->LoadSave(account)->saveCount, 39);
}

INSTANTIATE_TEST_SUITE_P(Backends, OnlineStoreTest, ::testing::Values("SQLite", "PostgreSQL"), testing::BackendName);

}  // namespace
}  // namespace dm::services
