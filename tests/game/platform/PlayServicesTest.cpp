// Play services over the local store: sign-in flows with their pending requests, and
// achievements and leaderboard bests that outlive a restart.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "engine/core/Log.h"
#include "engine/platform/desktop/LocalPlayServices.h"
#include "engine/platform/Settings.h"
#include "game/match/GPGSManager.h"
#include "game/support/GameTestFixture.h"

namespace dm::game {
namespace {

// Tests GPGSManager over a store kept in a JSON file: which callbacks a sign-in raises, what
// becomes of a request that waited for it, and what is still there after a restart. A restart is
// played by InstallStore, which puts a new client over the same file, followed by StartGpgs, which
// initialises the same manager again. Sign-ins and reports are answered on the next tick, so the
// counters and log lines are read after one. Calls that need a player are refused until a sign-in
// has completed.
class PlayServicesTest : public testing::GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    InstallStore();
  }
  void TearDown() override {
    PlayServicesClient::SetCurrent(nullptr);
    GameTest::TearDown();
  }
  // A fresh client over the store file, as at a start of the game.
  LocalPlayServices* InstallStore() {
    auto store = std::make_unique<LocalPlayServices>(DataPath("/playservices.json"));
    // Taken before the move, since ownership then goes to PlayServicesClient. The pointer is good
    // only until the client is replaced, so every replacement goes through here.
    store_ = store.get();
    PlayServicesClient::SetCurrent(std::move(store));
    return store_;
  }
  // The callbacks are set before initGPGS because the silent sign-in it starts reports through
  // them. Without the tick neither counter would have moved yet.
  GPGSManager* StartGpgs() {
    GPGSManager* gpgs = GPGSManager::Instance();
    gpgs->onLogin = [this] { ++logins_; };
    gpgs->onLogout = [this] { ++logouts_; };
    gpgs->onStartMatchSearch = [this] { ++matchSearches_; };
    gpgs->initGPGS();
    rt_.Tick(0.016f);  // completions arrive on the next frame
    return gpgs;
  }
  // The returned reference points into one shared list that each call fills anew, so use it at
  // once and do not keep it across a second call.
  const AchievementState& Achievement(ACHIEVEMENT a) const {
    static std::vector<AchievementState> list;
    list = GPGSManager::Instance()->Achievements();
    return list.at(static_cast<std::size_t>(a));
  }

  LocalPlayServices* store_ = nullptr;
  int logins_ = 0;
  int logouts_ = 0;
  int matchSearches_ = 0;
};

TEST_F(PlayServicesTest, FirstStartIsSignedOutAndTheAchievementButtonSignsInThenOpensTheScreen) {
  GPGSManager* gpgs = StartGpgs();
  EXPECT_EQ(logouts_, 1);  // silent sign-in of a new player fails
  EXPECT_EQ(logins_, 0);
  EXPECT_FALSE(gpgs->IsSignedIn());

  gpgs->showAchievements();
  // Nothing opens yet: the request is kept until the sign-in is answered, and the next tick then
  // brings both the login and the screen.
  EXPECT_EQ(store_->achievementsUiShown(), 0);
  rt_.Tick(0.016f);
  EXPECT_EQ(logins_, 1);
  EXPECT_TRUE(gpgs->IsSignedIn());
  EXPECT_EQ(store_->achievementsUiShown(), 1);
  EXPECT_FALSE(gpgs->LocalPlayer().playerId.empty());
  EXPECT_FALSE(gpgs->LocalPlayer().displayName.empty());

  // Signed in: the screens open at once.
  gpgs->showLeaderboards();
  EXPECT_EQ(store_->leaderboardsUiShown(), 1);

  // Signing out raises LOGOUT; the next start's silent sign-in fails again.
  gpgs->SignOut();
  // One from the failed start and one from this call, which raises the callback without waiting
  // for a tick.
  EXPECT_EQ(logouts_, 2);
  EXPECT_FALSE(gpgs->IsSignedIn());
}

TEST_F(PlayServicesTest, PendingRequestRepeatsUntilASignInReplacesIt) {
  GPGSManager* gpgs = StartGpgs();
  gpgs->SignIn(GPGSManager::kSignInMultiGame);
  rt_.Tick(0.016f);
  EXPECT_EQ(matchSearches_, 1);
  gpgs->SignInSilently();  // a later completion repeats the pending request
  rt_.Tick(0.016f);
  EXPECT_EQ(matchSearches_, 2);
  // A plain sign-in puts its own empty request in place of the match search, so the search count
  // stays at 2.
  gpgs->SignIn(0);  // the play-services popup's button
  rt_.Tick(0.016f);
  EXPECT_EQ(matchSearches_, 2);
  // All three sign-ins completed, the silent one included, because the player was signed in by
  // then.
  EXPECT_EQ(logins_, 3);
}

TEST_F(PlayServicesTest, ReportsNeedASignedInPlayerAndAreLogged) {
  GPGSManager* gpgs = StartGpgs();
  // Created after the start, so the messages of the first sign-in are not in it.
  LogCapture log;
  gpgs->unlockAchievement(static_cast<int>(ACHIEVEMENT::STAGE1));
  rt_.Tick(0.016f);
  EXPECT_TRUE(log.Contains("GPGSManager - unlock achievements : " + gpgs->achieveList[0]));
  // The request is logged when it is made and its failure when the answer comes, so a refused
  // report leaves both lines.
  EXPECT_TRUE(log.Contains("GPGSManager - achievement unlock failed"));
  EXPECT_FALSE(Achievement(ACHIEVEMENT::STAGE1).unlocked);

  gpgs->SignIn(0);
  rt_.Tick(0.016f);
  log.Clear();
  // Zero steps are dropped before a request is made, so there is neither an entry nor a log line.
  gpgs->setStepAchievement(static_cast<int>(ACHIEVEMENT::STAGE400), 0);
  // The empty check comes first because back() on an empty list is undefined.
  EXPECT_TRUE(gpgs->requests().empty() || gpgs->requests().back().what != "step");
  EXPECT_FALSE(log.Contains("setstep"));
  gpgs->setStepAchievement(static_cast<int>(ACHIEVEMENT::STAGE400), 120);
  gpgs->reportLeaderboard(static_cast<int>(LEADERBOARD::STAR), 37);
  rt_.Tick(0.016f);
  EXPECT_TRUE(log.Contains("GPGSManager - setstep achievements : " + gpgs->achieveList[6] + ", 120"));
  EXPECT_TRUE(log.Contains("GPGSManager - achievement set step success"));
  EXPECT_TRUE(log.Contains("GPGSManager - report leaderboard : " + gpgs->leaderList[0] + ", 37"));
  EXPECT_TRUE(log.Contains("GPGSManager - leader submit : success"));
  EXPECT_EQ(Achievement(ACHIEVEMENT::STAGE400).currentSteps, 120);
}

TEST_F(PlayServicesTest, IdsAreSettingsOfThePlayServicesProject) {
  std::string error;
  ASSERT_TRUE(Settings::Get().SetFromText("achievement_10__stage_clear", "CgkI-ten", error));
  ASSERT_TRUE(Settings::Get().SetFromText("leaderboard_challenge_mode_gold_ranking", "CgkI-gold", error));
  GPGSManager* gpgs = StartGpgs();
  // Settings are shared with later tests, so both are put back at once. The manager read its ids
  // at the start and keeps them, as the checks below show.
  Settings::Get().SetFromText("achievement_10__stage_clear", "", error);
  Settings::Get().SetFromText("leaderboard_challenge_mode_gold_ranking", "", error);
  EXPECT_EQ(gpgs->achieveList[1], "CgkI-ten");
  EXPECT_EQ(gpgs->achieveList[0], GPGSIds::achievement_1__stage_clear);  // unset: the default
  EXPECT_EQ(gpgs->leaderList[2], "CgkI-gold");
  gpgs->SignIn(0);
  rt_.Tick(0.016f);
  gpgs->unlockAchievement(static_cast<int>(ACHIEVEMENT::STAGE10));
  gpgs->reportLeaderboard(static_cast<int>(LEADERBOARD::CHALLENGE), 70);
  rt_.Tick(0.016f);
  // The store files the progress under the replaced id, yet the entry keeps its place in the list,
  // so the enum still finds it.
  EXPECT_EQ(gpgs->Achievements()[1].id, "CgkI-ten");
  EXPECT_TRUE(gpgs->Achievements()[1].unlocked);
  EXPECT_EQ(gpgs->Leaderboards()[2].id, "CgkI-gold");
  EXPECT_EQ(gpgs->Leaderboards()[2].bestScore, 70);
}

TEST_F(PlayServicesTest, ProgressAndBestScoresSurviveARestartOfTheStore) {
  GPGSManager* gpgs = StartGpgs();
  gpgs->SignIn(0);
  rt_.Tick(0.016f);
  // Copied now, to be held against the id that the restarted store gives.
  const std::string playerId = gpgs->LocalPlayer().playerId;
  gpgs->unlockAchievement(static_cast<int>(ACHIEVEMENT::STAGE1));
  gpgs->setStepAchievement(static_cast<int>(ACHIEVEMENT::STAGE400), 120);
  gpgs->setStepAchievement(static_cast<int>(ACHIEVEMENT::STAGE400), 50);  // steps never go down
  // The goal has 100 steps, so 250 is stored as 100, and reaching the total unlocks it with no
  // separate call.
  gpgs->setStepAchievement(static_cast<int>(ACHIEVEMENT::MULTI100), 250);  // capped and unlocked
  gpgs->reportLeaderboard(static_cast<int>(LEADERBOARD::CHALLENGE), 900);
  gpgs->reportLeaderboard(static_cast<int>(LEADERBOARD::CHALLENGE), 400);  // not a best
  rt_.Tick(0.016f);

  InstallStore();
  // Cleared so that the login counted below can only come from the restart.
  logins_ = logouts_ = 0;
  StartGpgs();
  EXPECT_EQ(logins_, 1);  // the player who signed in comes back silently
  EXPECT_EQ(gpgs->LocalPlayer().playerId, playerId);
  EXPECT_TRUE(Achievement(ACHIEVEMENT::STAGE1).unlocked);
  EXPECT_GT(Achievement(ACHIEVEMENT::STAGE1).unlockedAtUnixMs, 0);
  EXPECT_FALSE(Achievement(ACHIEVEMENT::STAGE10).unlocked);
  EXPECT_EQ(Achievement(ACHIEVEMENT::STAGE400).currentSteps, 120);
  EXPECT_EQ(Achievement(ACHIEVEMENT::STAGE400).totalSteps, 400);
  EXPECT_FALSE(Achievement(ACHIEVEMENT::STAGE400).unlocked);
  EXPECT_EQ(Achievement(ACHIEVEMENT::MULTI100).currentSteps, 100);
  EXPECT_TRUE(Achievement(ACHIEVEMENT::MULTI100).unlocked);
  const std::vector<LeaderboardScore> boards = gpgs->Leaderboards();
  ASSERT_EQ(boards.size(), 3u);
  // Nothing was ever reported to this board, and that is kept apart from a score of zero.
  EXPECT_FALSE(boards[0].hasScore);
  EXPECT_TRUE(boards[2].hasScore);
  EXPECT_EQ(boards[2].bestScore, 900);
}

TEST_F(PlayServicesTest, ABrokenStoreIsRecoveredFromItsBackup) {
  GPGSManager* gpgs = StartGpgs();
  gpgs->SignIn(0);
  rt_.Tick(0.016f);
  gpgs->reportLeaderboard(static_cast<int>(LEADERBOARD::STAR), 12);
  gpgs->reportLeaderboard(static_cast<int>(LEADERBOARD::STAR), 30);  // the backup holds 12
  rt_.Tick(0.016f);
  // Cuts the file off in the middle of its JSON, as an interrupted write would.
  WriteData("/playservices.json", "{\"profile\": [trunc");
  InstallStore();
  StartGpgs();
  // The unreadable file is moved aside as one copy and not thrown away.
  EXPECT_EQ(SetAsideCopies("/playservices.json").size(), 1u);
  EXPECT_TRUE(gpgs->IsSignedIn());
  // The backup is one write behind, so the later 30 is lost and 12 comes back. The sign-in was
  // stored earlier and is therefore kept.
  EXPECT_EQ(gpgs->Leaderboards()[0].bestScore, 12);
  // Neither file usable: a clean, signed-out start.
  WriteData("/playservices.json", "garbage");
  // With the backup spoiled as well there is nothing to fall back on, and the store starts empty
  // instead of failing.
  WriteData("/playservices.json.bak", "garbage");
  InstallStore();
  StartGpgs();
  EXPECT_FALSE(gpgs->IsSignedIn());
  EXPECT_FALSE(gpgs->Leaderboards()[0].hasScore);
}

}  // namespace
}  // namespace dm::game
