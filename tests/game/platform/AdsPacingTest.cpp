// Ad pacing end to end: stages left one after another earn ad points, and when the pacing
// calls for it an interstitial of our house network covers the screen while the change of
// scene waits its 0.4 s of real time. With ads switched off the rules stay the same and
// only the picture is missing.
#include <gtest/gtest.h>

#include <memory>

#include "engine/platform/Settings.h"
#include "game/platform/AdaptManager.h"
#include "game/platform/AdmobManager.h"
#include "game/platform/houseads/HouseAdsService.h"
#include "game/stage/GameViewTestSupport.h"
#include "game/stage/MetaInfo.h"
#include "game/ui/SceneLoader.h"

namespace dm::game {
namespace {

using houseads::HouseAdView;

class AdsPacingTest : public testing::GameViewTest {
 protected:
  void SetUp() override {
    GameViewTest::SetUp();
    houseads::HouseAdsOptions options;
    options.loadSeconds = 0.1f;
    AdsService::SetCurrent(std::make_unique<houseads::HouseAdsService>(options));
  }
  void TearDown() override {
    SetAdsOff(false);
    AdsService::SetCurrent(nullptr);
    GameViewTest::TearDown();
  }
  static void SetAdsOff(bool off) {
    std::string error;
    Settings::Get().SetFromText("adsOff", off ? "true" : "false", error);
  }
  static bool LoadingShown() {
    ViewBase* loading = UIManager::Instance()->GetView("LoadingPopup");
    return loading != nullptr && loading->gameObject()->activeSelf();
  }
  int PaidImpressions() const {
    int n = 0;
    for (const auto& e : AdaptManager::Instance()->firebaseEvents()) n += e.name == "paid_ad_impression" ? 1 : 0;
    return n;
  }
  // Plays stage `stage` and leaves it from the pause popup's exit.
  void PlayAndLeave(int stage) {
    ResetGame();
    StartGame(GameMode::GM_STAGE, stage);
    view->RunGameAction(GameAction::GA_EXIT);
  }
  void FinishLoading() {
    for (int i = 0; i < 200 && SceneLoader::Instance()->loading(); ++i) Frames(1);
    ASSERT_FALSE(SceneLoader::Instance()->loading());
  }
};

TEST_F(AdsPacingTest, EverySecondStageLeftShowsAnInterstitialAndTheSceneChangeWaitsForIt) {
  for (const bool adsOff : {false, true}) {
    SCOPED_TRACE(adsOff ? "ads switched off" : "house ads");
    SetAdsOff(adsOff);
    AdmobManager* ads = AdmobManager::Instance();
    ads->initAdmob();
    Frames(10);
    ASSERT_EQ(ads->interAdReady(), !adsOff);
    MainManager* main = MainManager::Instance();
    main->GetUserInfo().reviewCount = static_cast<int>(MetaInfo::ReviewStageList.size());  // no review question
    main->adsFullPoint = 0;
    const int paidBefore = PaidImpressions();

    // Stage 5 earns half the points an ad needs: the lobby loads at once, no ad.
    PlayAndLeave(5);
    EXPECT_EQ(main->adsFullPoint, MetaInfo::adsFullShowPoint / 2);
    EXPECT_EQ(HouseAdView::ShowingFullScreen(), nullptr);
    EXPECT_TRUE(LoadingShown());
    FinishLoading();

    // The next stage left completes them: the interstitial, then the lobby 0.4 s later.
    PlayAndLeave(6);
    EXPECT_EQ(main->adsFullPoint, 0);
    HouseAdView* ad = HouseAdView::ShowingFullScreen();
    if (adsOff) {
      EXPECT_EQ(ad, nullptr);
      EXPECT_EQ(PaidImpressions(), paidBefore);
    } else {
      ASSERT_NE(ad, nullptr);
      EXPECT_EQ(ad->kind(), HouseAdView::Kind::Interstitial);
      EXPECT_EQ(PaidImpressions(), paidBefore + 1);
    }
    EXPECT_TRUE(SceneLoader::Instance()->loading());
    EXPECT_FALSE(LoadingShown());
    Time::SetTimeScale(0.0f);  // the wait runs on real time, whatever the game's clock does
    Frames(19);                // 0.38 s
    EXPECT_FALSE(LoadingShown());
    Frames(2);  // 0.42 s
    EXPECT_TRUE(LoadingShown());
    FinishLoading();
    if (HouseAdView* still = HouseAdView::ShowingFullScreen()) {
      EXPECT_TRUE(still->gameObject()->activeInHierarchy());  // the ad outlives the change of scene
      rt_.RunFrames(200, 0.02f);
      still->Close();
      Frames(1);
    }
    EXPECT_EQ(HouseAdView::ShowingFullScreen(), nullptr);
  }
}

}  // namespace
}  // namespace dm::game
