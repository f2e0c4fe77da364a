// Progress follows the player between two data folders (two devices) through the services
// server: uploads after saves, a link code, and the higher save count winning afterwards.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "engine/platform/DataFolder.h"
#include "engine/platform/Preferences.h"
#include "engine/platform/Settings.h"
#include "game/match/GPGSManager.h"
#include "game/platform/CloudSave.h"
#include "game/platform/OnlineReports.h"
#include "game/progress/FileManager.h"
#include "game/progress/MainManager.h"
#include "game/support/GameTestFixture.h"
#include "services/OnlineStore.h"
#include "services/ServicesDb.h"
#include "services/ServicesServer.h"

namespace dm::game {
namespace {

// Runs a real services server inside the test process, with in-memory databases, and lets the game
// reach it over the loopback address. The two devices are two folders used in turn, because
// preferences, data folder and user record are shared by the whole process and only one device can
// be current.
class CloudSaveTest : public testing::GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    std::string error;
    rewards_ = services::ServicesDb::Open(":memory:", error);
    ASSERT_TRUE(rewards_) << error;
    store_ = services::OnlineStore::Open(services::SqlDatabase::Open(":memory:", error), error);
    ASSERT_TRUE(store_) << error;
    services::ServicesConfig config;
    // Port 0 lets the system pick a free port; the number really bound is read back below for the
    // game's setting.
    config.port = 0;
    config.online = {0, 1, 0, 1, 0, 1};
    server_ = std::make_unique<services::ServicesServer>(*rewards_, std::move(config), store_.get());
    ASSERT_TRUE(server_->Start());
    ASSERT_TRUE(Settings::Get().SetFromText("servicesServer", "127.0.0.1:" + std::to_string(server_->port()), error));
    // The second folder lies beside dataDir_, not inside it, so TearDown removes it itself.
    deviceB_ = dataDir_.string() + "-deviceB";
    std::filesystem::create_directories(deviceB_);
    UseDevice(dataDir_.string());
  }
  void TearDown() override {
    std::string error;
    // The address is cleared before the server goes, so later requests don't aim at a closed port.
    Settings::Get().SetFromText("servicesServer", "", error);
    server_.reset();
    std::filesystem::remove_all(deviceB_);
    GameTest::TearDown();
  }
  // The game as it starts on one data folder: its preferences and its progress record.
  void UseDevice(const std::string& folder) {
    // The order matters: the old device's preferences are closed before the folder changes, and
    // InitUserInfo comes last because it must find the record of the folder just set.
    Preferences::Close();
    FileManager::SetBaseFolder(folder);
    DataFolder::SetOverride(folder);
    MainManager::Instance()->InitUserInfo();
  }
  // Saves as the game does when a stage is cleared: a little gold each time.
  void PlayStages(int count) {
    // PlayStages(5) adds 50 gold and makes five saves within half a second of game time, close
    // enough together for a single upload.
    for (int i = 0; i < count; ++i) {
      MainManager::Instance()->GetUserInfo().gold += 10;
      MainManager::Instance()->WriteUserInfo(true);
      rt_.Tick(0.1f);
    }
  }
  // Runs at least one frame before looking at busy(), then up to 3000 frames. That is 60 s of game
  // time for the upload delay, while the 1 ms sleeps give the real network exchange time to
  // finish. False means work was still going on at the end.
  bool Settle() {
    for (int i = 0; i < 3000; ++i) {
      rt_.Tick(0.02f);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
      if (!CloudSave::Instance()->busy()) return true;
    }
    return false;
  }
  // Finds the server account behind the current device's stored token. The result is dereferenced
  // unchecked, so call it only once the device holds a valid token, as after a first upload.
  std::string Account() { return *store_->Authenticate(Preferences::GetString(CloudSave::kTokenKey)); }

  // The server holds references to both stores, so it is declared last and destroyed first;
  // TearDown also resets it explicitly.
  std::unique_ptr<services::ServicesDb> rewards_;
  std::unique_ptr<services::OnlineStore> store_;
  std::unique_ptr<services::ServicesServer> server_;
  std::string deviceB_;
};

TEST_F(CloudSaveTest, TwoDevicesShareProgressByALinkCodeAndTheHigherSaveCountWins) {
  PlayStages(5);
  ASSERT_TRUE(Settle());
  // A copy, because GetUserInfo() returns the live record, which changes with the device.
  const UserInfo a = MainManager::Instance()->GetUserInfo();
  EXPECT_EQ(CloudSave::Instance()->uploadsSent(), 1) << "five quick saves, one upload";
  ASSERT_TRUE(store_->LoadSave(Account()));
  EXPECT_EQ(store_->LoadSave(Account())->saveCount, a.saveCount);

  std::optional<std::string> code;
  // The callback writes to a local during the ticks of Settle, so the answer may be read only
  // after Settle returns.
  CloudSave::Instance()->RequestLinkCode([&](const std::optional<std::string>& c) { code = c; });
  ASSERT_TRUE(Settle());
  ASSERT_TRUE(code);

  UseDevice(deviceB_);  // a fresh install
  EXPECT_EQ(MainManager::Instance()->GetUserInfo().saveCount, 0);
  bool joined = false;
  CloudSave::Instance()->RedeemLinkCode(*code, [&](bool ok) { joined = ok; });
  ASSERT_TRUE(Settle());
  ASSERT_TRUE(joined);
  EXPECT_EQ(MainManager::Instance()->GetUserInfo().gold, a.gold) << "device B has A's progress";
  EXPECT_GE(MainManager::Instance()->GetUserInfo().saveCount, a.saveCount) << "loading writes the record again";
  // Taken on B after joining, and then used for both devices' uploads, which must reach this one
  // account.
  const std::string account = Account();

  // Both play a while; B saved more often, so B's record is the one in use and A's later,
  // lower upload is kept beside it.
  PlayStages(4);
  ASSERT_TRUE(Settle());
  // With n saves and g gold at the join, B now has at least n + 4 saves and g + 40 gold. A will
  // add two stages to its own record and reach only g + 20.
  const UserInfo b = MainManager::Instance()->GetUserInfo();
  UseDevice(dataDir_.string());
  PlayStages(2);
  ASSERT_TRUE(Settle());
  EXPECT_EQ(store_->LoadSave(account)->saveCount, b.saveCount);
  EXPECT_EQ(store_->SaveVersions(account).front().saveCount, MainManager::Instance()->GetUserInfo().saveCount);

  // A next start-up on A brings B's progress back through the saved-game load.
  CloudSave::Instance()->Fetch();
  ASSERT_TRUE(Settle());
  // A's g + 20 gold gives way to B's g + 40: the record with more saves replaces the other as a
  // whole, and the two are not added up.
  EXPECT_EQ(MainManager::Instance()->GetUserInfo().gold, b.gold);
  EXPECT_GE(MainManager::Instance()->GetUserInfo().saveCount, b.saveCount);
}

TEST_F(CloudSaveTest, NothingIsSentWithoutAServerAndAWrongCodeChangesNothing) {
  // Starts as true, so the check below passes only if the callback really ran and reported
  // failure.
  bool joined = true;
  CloudSave::Instance()->RedeemLinkCode("ZZZZZZZZ", [&](bool ok) { joined = ok; });
  ASSERT_TRUE(Settle());
  EXPECT_FALSE(joined);
  EXPECT_FALSE(CloudSave::Instance()->HasAccount());

  std::string error;
  ASSERT_TRUE(Settings::Get().SetFromText("servicesServer", "", error));
  PlayStages(3);
  // Settle would return at once when nothing is busy, so a fixed 200 frames, 4 s of game time,
  // give an unwanted upload the chance to show itself.
  for (int i = 0; i < 200; ++i) rt_.Tick(0.02f);
  EXPECT_EQ(CloudSave::Instance()->uploadsSent(), 0);
  EXPECT_FALSE(CloudSave::Instance()->HasAccount());
}

TEST_F(CloudSaveTest, ScoresReportedOfflineArriveLaterAndTheBoardShowsEveryone) {
  auto me = store_->CreateAccount("Me", 1);
  ASSERT_TRUE(me);
  // Storing the token directly signs this device in to the account without any upload.
  Preferences::SetString(CloudSave::kTokenKey, me->token);
  for (const auto& [name, score] : {std::pair{"Bo", 300}, {"Cy", 90}}) {
    store_->SubmitScore(store_->CreateAccount(name, 1)->accountId, "leaderboard_stage_star_rank", score, 1);
  }
  std::string error;
  // Keeps the working address so that the same server can be reached again after the offline part.
  const std::string online = Settings::Get().GetString("servicesServer");
  ASSERT_TRUE(Settings::Get().SetFromText("servicesServer", "127.0.0.1:1", error));  // nobody there: offline
  OnlineReports* reports = OnlineReports::Instance();
  reports->ReportScore("leaderboard_stage_star_rank", 150);
  // The lower score must not replace the waiting 150. Three reports under two ids therefore leave
  // two entries: the score 150 and the 40 steps.
  reports->ReportScore("leaderboard_stage_star_rank", 120);
  reports->ReportSteps("achievement_400__stage_clear", 40);
  for (int i = 0; i < 500 && reports->busy(); ++i) {
    rt_.Tick(0.02f);
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  EXPECT_EQ(reports->waiting(), 2u) << "kept, the highest per id";

  ASSERT_TRUE(Settings::Get().SetFromText("servicesServer", online, error));
  reports->SendWaiting();
  std::optional<OnlineBoard> board;
  for (int i = 0; i < 2000 && reports->busy(); ++i) {
    rt_.Tick(0.02f);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_EQ(reports->waiting(), 0u);
  EXPECT_EQ(store_->Achievements(me->accountId).at(0).second, 40);
  reports->FetchBoard("leaderboard_stage_star_rank", 10, [&](const std::optional<OnlineBoard>& b) { board = b; });
  // Waits for the callback's result itself and not for busy(), since the board is what the checks
  // below need.
  for (int i = 0; i < 2000 && !board; ++i) {
    rt_.Tick(0.02f);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ASSERT_TRUE(board);
  ASSERT_EQ(board->top.size(), 3u);
  EXPECT_EQ(board->top[0], (std::pair<std::string, std::int64_t>{"Bo", 300}));
  EXPECT_EQ(board->top[1], (std::pair<std::string, std::int64_t>{"Me", 150}));
  // The order is Bo 300, Me 150, Cy 90, so this player is second.
  EXPECT_EQ(board->rank, 2);
}

TEST_F(CloudSaveTest, SignedOutNothingIsSentAndTheNextSignInCatchesUp) {
  GPGSManager* gpgs = GPGSManager::Instance();
  PlayStages(2);
  ASSERT_TRUE(Settle());
  // Read while signed in; the later checks use it to look into the store directly.
  const std::string account = Account();
  ASSERT_EQ(CloudSave::Instance()->uploadsSent(), 1);

  // The player signs out: play and reports stay on this device, across a restart too.
  gpgs->SignOut();
  PlayStages(3);
  OnlineReports* reports = OnlineReports::Instance();
  reports->ReportScore("leaderboard_stage_star_rank", 150);
  for (int i = 0; i < 300; ++i) rt_.Tick(0.02f);  // past the upload's quiet spell
  EXPECT_FALSE(CloudSave::Instance()->busy());
  EXPECT_EQ(CloudSave::Instance()->uploadsSent(), 1) << "nothing went up";
  // The server still has the record from the first two stages, while the local one has gone on by
  // three more saves.
  EXPECT_LT(store_->LoadSave(account)->saveCount, MainManager::Instance()->GetUserInfo().saveCount);
  EXPECT_EQ(reports->waiting(), 1u);
  bool isFirst = false;
  EXPECT_EQ(FileManager::Instance()->ReadUserInfo(isFirst).saveCount, MainManager::Instance()->GetUserInfo().saveCount)
      << "the local record goes on";
  // Opening the same folder again acts as a restart, so the signed-out state has to come from what
  // was stored there.
  UseDevice(dataDir_.string());
  EXPECT_TRUE(CloudSave::Instance()->signedOut());
  bool refused = false;
  CloudSave::Instance()->RequestLinkCode([&](const std::optional<std::string>& code) { refused = !code; });
  // No frame runs between request and check, so the refusal must arrive within the call itself.
  EXPECT_TRUE(refused) << "no link code while signed out";

  // Signed in again: the record goes up and the waiting report follows.
  gpgs->signinSuccess(true);
  ASSERT_TRUE(Settle());
  // Both conditions are needed: reports may be idle for a moment while one still waits for the
  // upload to finish.
  for (int i = 0; i < 2000 && (reports->busy() || reports->waiting() > 0); ++i) {
    rt_.Tick(0.02f);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  // The three saves made while signed out go up together, as one upload after the first.
  EXPECT_EQ(CloudSave::Instance()->uploadsSent(), 2);
  EXPECT_EQ(store_->LoadSave(account)->saveCount, MainManager::Instance()->GetUserInfo().saveCount);
  EXPECT_EQ(reports->waiting(), 0u);
  std::int64_t best = 0;
  EXPECT_TRUE(store_->Rank(account, "leaderboard_stage_star_rank", &best));
  EXPECT_EQ(best, 150);
}

}  // namespace
}  // namespace dm::game
