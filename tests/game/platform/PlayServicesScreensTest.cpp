// Achievements and leaderboards as the game reports them after clears, over the local
// store, and the game's own screens that show them.
#include <gtest/gtest.h>

#include <memory>

#include "app/Startup.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/match/GPGSManager.h"
#include "game/platform/playservices/AchievementsPopup.h"
#include "game/platform/playservices/LeaderboardsPopup.h"
#include "game/progress/MainManager.h"
#include "game/support/GameTestFixture.h"
#include "game/ui/UIManager.h"
#include "engine/platform/desktop/LocalPlayServices.h"

namespace dm::game {
namespace {

using playservices::AchievementsPopup;
using playservices::LeaderboardsPopup;

// Follows progress from MainManager through GPGSManager into a local play-services store, and from
// there onto the achievement and leaderboard screens. MainManager first records a result, and its
// Check calls then report one group of achievements or scores. Answers come with a later tick, so
// tests tick before they read a state. Reports count only for a signed-in player, and SetUp leaves
// the player signed out.
class PlayServicesScreensTest : public testing::GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    app::SetUp(rt_, {app::kTweens});
    // Has to come before the first use of MainManager, which starts play services with whatever
    // client is current.
    PlayServicesClient::SetCurrent(std::make_unique<LocalPlayServices>(DataPath("/playservices.json")));
    main_ = MainManager::Instance();  // starts play services: the silent sign-in fails
    gpgs_ = GPGSManager::Instance();
    rt_.Tick(0.02f);
  }
  void TearDown() override {
    PlayServicesClient::SetCurrent(nullptr);
    GameTest::TearDown();
  }
  // Signs in with no follow-up request. The assertion ends only this helper, not the test that
  // called it.
  void SignIn() {
    gpgs_->SignIn(GPGSManager::kSignInNone);
    rt_.Tick(0.02f);
    ASSERT_TRUE(gpgs_->IsSignedIn());
  }
  // The list is in the order of the enum, so the enum value is the index. The result is a copy and
  // does not follow later changes.
  AchievementState Achievement(ACHIEVEMENT a) const {
    return gpgs_->Achievements().at(static_cast<std::size_t>(a));
  }
  static std::string TextOf(GameObject* item, const char* name) {
    Transform* t = item->transform()->FindDeep(name);
    Text* text = t != nullptr ? t->gameObject()->GetComponent<Text>() : nullptr;
    return text != nullptr ? text->text : "<none>";
  }
  // A numbered stage cleared as the in-game view reports it.
  void ClearStage(int stage, int stars) {
    // The clear is recorded first because both checks report from what MainManager holds at that
    // moment.
    main_->ClearStage(stage, stars);
    main_->CheckAchievement(0);
    main_->CheckLeaderboard(0);
    rt_.Tick(0.02f);
  }

  MainManager* main_ = nullptr;
  GPGSManager* gpgs_ = nullptr;
};

TEST_F(PlayServicesScreensTest, ClearsUnlockAndStepAchievementsAndKeepTheBestScores) {
  SignIn();
  ClearStage(1, 3);
  EXPECT_TRUE(Achievement(ACHIEVEMENT::STAGE1).unlocked);
  EXPECT_FALSE(Achievement(ACHIEVEMENT::STAGE10).unlocked);
  EXPECT_EQ(Achievement(ACHIEVEMENT::STAGE400).currentSteps, 1);
  EXPECT_EQ(gpgs_->Leaderboards()[0].bestScore, 3);

  // Skipping to stage 12 counts the stages between as cleared.
  ClearStage(12, 2);
  EXPECT_TRUE(Achievement(ACHIEVEMENT::STAGE10).unlocked);
  EXPECT_FALSE(Achievement(ACHIEVEMENT::STAGE50).unlocked);
  EXPECT_EQ(Achievement(ACHIEVEMENT::STAGE400).currentSteps, 12);
  EXPECT_FALSE(Achievement(ACHIEVEMENT::STAGE400).unlocked);
  // Stage 1 gave 3 stars, the ten skipped stages 2 to 11 count one each, and stage 12 gave 2, so
  // 15 in all.
  EXPECT_EQ(gpgs_->Leaderboards()[0].bestScore, 3 + 10 + 2);

  // Challenge gold and race wins report their own groups.
  main_->SetAddScore(1, 120);
  main_->CheckAchievement(2);
  main_->CheckLeaderboard(2);
  main_->SetAddScore(0, 1);
  main_->CheckAchievement(1);
  main_->CheckLeaderboard(1);
  rt_.Tick(0.02f);
  EXPECT_TRUE(Achievement(ACHIEVEMENT::CHAL1).unlocked);
  EXPECT_TRUE(Achievement(ACHIEVEMENT::CHAL100).unlocked);
  EXPECT_FALSE(Achievement(ACHIEVEMENT::CHAL500).unlocked);
  // The same 120 gold unlocks the goals at 1 and 100, misses the one at 500 and counts as 120
  // steps towards 10000.
  EXPECT_EQ(Achievement(ACHIEVEMENT::CHAL10000).currentSteps, 120);
  EXPECT_TRUE(Achievement(ACHIEVEMENT::MULTI1).unlocked);
  EXPECT_EQ(gpgs_->Leaderboards()[2].bestScore, 120);
  EXPECT_EQ(gpgs_->Leaderboards()[1].bestScore, 1);

  // A worse stage result later never lowers the best score.
  main_->GetUserInfo().starList.assign(12, 1);
  main_->CheckLeaderboard(0);
  rt_.Tick(0.02f);
  EXPECT_EQ(gpgs_->Leaderboards()[0].bestScore, 15);
}

TEST_F(PlayServicesScreensTest, ProgressMadeWhileSignedOutIsReportedAtTheNextSignIn) {
  main_->ClearStage(1, 2);
  main_->CheckAchievement(0);
  rt_.Tick(0.02f);
  EXPECT_FALSE(Achievement(ACHIEVEMENT::STAGE1).unlocked);  // the client refused: not signed in
  // The bridge's LOGIN reports everything again.
  gpgs_->onLogin = [this] {
    main_->CheckAchievement(-1);
    main_->CheckLeaderboard(-1);
  };
  SignIn();
  // SignIn has already ticked once, and the callback made its reports in that tick; this one
  // brings their results.
  rt_.Tick(0.02f);
  EXPECT_TRUE(Achievement(ACHIEVEMENT::STAGE1).unlocked);
  EXPECT_EQ(gpgs_->Leaderboards()[0].bestScore, 2);
}

TEST_F(PlayServicesScreensTest, TheAchievementScreenListsEveryAchievementWithItsProgress) {
  // Signed out, the button signs in first and then opens the screen.
  gpgs_->showAchievements();
  // Completes the sign-in, and the request that was waiting for it opens the screen.
  rt_.Tick(0.02f);
  auto* popup = UIManager::Instance()->GetView<AchievementsPopup>();
  ASSERT_NE(popup, nullptr);
  ASSERT_EQ(popup->items().size(), static_cast<std::size_t>(kAchievementCount));
  EXPECT_EQ(popup->unlockedCount(), 0);
  EXPECT_EQ(TextOf(popup->gameObject(), "lblPlayer"), gpgs_->LocalPlayer().displayName);
  popup->BackKeyAction();

  // Skipping to stage 3 counts stages 1 and 2 as well, hence 3 of 400 below, but only the
  // first-stage goal is reached.
  ClearStage(3, 1);
  gpgs_->showAchievements();
  // The old popup pointer is still good here: closing hides the view and the next showing uses it
  // again.
  ASSERT_TRUE(UIManager::Instance()->IsTopView("AchievementsPopup"));
  ASSERT_EQ(popup->items().size(), static_cast<std::size_t>(kAchievementCount));  // filled anew, not added to
  EXPECT_EQ(popup->unlockedCount(), 1);
  GameObject* first = popup->items()[0].get();
  EXPECT_EQ(TextOf(first, "lblSteps"), "Unlocked");
  GameObject* all = popup->items()[static_cast<int>(ACHIEVEMENT::STAGE400)].get();
  EXPECT_EQ(TextOf(all, "lblSteps"), "3/400");
  const Image* bar = all->transform()->FindDeep("imgBar")->gameObject()->GetComponent<Image>();
  EXPECT_NEAR(bar->fillAmount(), 3.0f / 400.0f, 1e-4f);
  // The 18 is written out, so this text has to change along with kAchievementCount.
  EXPECT_EQ(TextOf(popup->gameObject(), "lblSummary"), "1 / 18 unlocked");

  popup->closeButton()->Press();
  rt_.Tick(0.02f);
  EXPECT_FALSE(popup->gameObject()->activeSelf());
}

TEST_F(PlayServicesScreensTest, TheLeaderboardScreenShowsThePlayersBestOrNoScore) {
  SignIn();
  main_->SetAddScore(1, 2345);
  // Only the challenge board is reported, which leaves board 0 without a score for the checks
  // below.
  main_->CheckLeaderboard(2);
  rt_.Tick(0.02f);
  gpgs_->showLeaderboards();
  auto* popup = UIManager::Instance()->GetView<LeaderboardsPopup>();
  ASSERT_NE(popup, nullptr);
  ASSERT_EQ(popup->items().size(), 3u);
  EXPECT_EQ(TextOf(popup->items()[0].get(), "lblScore"), "-");
  EXPECT_EQ(TextOf(popup->items()[0].get(), "lblRank"), "No score yet");
  EXPECT_EQ(TextOf(popup->items()[2].get(), "lblScore"), "2,345");
  EXPECT_EQ(TextOf(popup->items()[2].get(), "lblRank"), "Your rank  #1");
  // The time depends on when the test runs, so it is only checked for being there.
  EXPECT_NE(TextOf(popup->items()[2].get(), "lblWhen"), "");
}

}  // namespace
}  // namespace dm::game
