// The ad flow over our house-ad network, headless: loads, shows, closes, rewards, the paid
// impressions reported to analytics, and the adsOff switch.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/platform/Settings.h"
#include "engine/ui/Button.h"
#include "game/platform/AdaptManager.h"
#include "game/platform/AdmobManager.h"
#include "game/platform/houseads/HouseAdsService.h"
#include "game/support/GameTestFixture.h"

namespace dm::game {
namespace {

using houseads::HouseAdView;

// Fixture with a house-ad service on short, known timings: a load takes 0.2 s, the close button
// comes after 1 s and a video lasts 2 s. The waits in the tests are chosen around these numbers,
// so changing one here means checking each Run and Tick below. The two callbacks only count, which
// lets a test tell one announcement from two.
class AdsTest : public testing::GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    houseads::HouseAdsOptions options;
    options.loadSeconds = 0.2f;
    options.timing.closeDelay = 1.0f;
    options.timing.videoSeconds = 2.0f;
    AdsService::SetCurrent(std::make_unique<houseads::HouseAdsService>(options));
    ads_ = AdmobManager::Instance();
    ads_->onAdsReady = [this] { ++adsReady_; };
    ads_->onAdsReward = [this] { ++adsReward_; };
  }
  void TearDown() override {
    // The settings are shared by the whole process, so adsOff goes back to false here whatever the
    // test did. Otherwise a later test would start with its ads switched off.
    std::string error;
    Settings::Get().SetFromText("adsOff", "false", error);
    AdsService::SetCurrent(nullptr);
    GameTest::TearDown();
  }
  // Advances the game in steps of dt. The small slack absorbs float rounding in the running sum:
  // Run(0.3f) makes six ticks of 0.05 s, and not a seventh when the sum lands just under 0.3.
  void Run(float seconds, float dt = 0.05f) {
    for (float t = 0.0f; t < seconds - 1e-4f; t += dt) rt_.Tick(dt);
  }
  // The paid-impression events reported so far.
  std::vector<AdaptManager::FirebaseEvent> PaidEvents() const {
    std::vector<AdaptManager::FirebaseEvent> paid;
    for (const auto& e : AdaptManager::Instance()->firebaseEvents()) {
      if (e.name == "paid_ad_impression") paid.push_back(e);
    }
    return paid;
  }
  // A failed ASSERT here leaves only this helper, not the calling test. The button must already be
  // active, so callers first let the countdown or the video run out. The tick afterwards gives the
  // game a frame to handle the press.
  void PressClose(HouseAdView* view) {
    ASSERT_NE(view, nullptr);
    ASSERT_NE(view->closeButton(), nullptr);
    ASSERT_TRUE(view->closeButton()->gameObject()->activeInHierarchy());
    view->closeButton()->Press();
    rt_.Tick(0.05f);
  }

  AdmobManager* ads_ = nullptr;
  int adsReady_ = 0;
  int adsReward_ = 0;
};

// Each show call must be harmless before initAdmob. The full-screen counter still goes up, because
// it counts requests and not ads on screen.
TEST_F(AdsTest, NothingExistsBeforeTheSdkHasStarted) {
  ads_->middleOnlyView(false);
  ads_->middleOnlyView(true);
  ads_->fullOnlyView();
  ads_->showRewardAd();
  rt_.Tick(0.05f);
  EXPECT_EQ(HouseAdView::ShowingFullScreen(), nullptr);
  EXPECT_FALSE(ads_->hasMiddle());
  EXPECT_EQ(ads_->fullAdsShown(), 1);  // asked for, not shown
  EXPECT_TRUE(PaidEvents().empty());
}

TEST_F(AdsTest, InterstitialLoadsShowsWithItsPaidEventClosesAndLoadsTheNext) {
  ads_->initAdmob();
  // One frame is enough for the ad objects to exist, but 0.05 s is less than the 0.2 s load, so
  // the interstitial is present and not ready.
  rt_.Tick(0.05f);
  ASSERT_TRUE(ads_->hasMiddle());
  ASSERT_TRUE(ads_->hasInterstitial());
  EXPECT_FALSE(ads_->interAdReady());
  // Asked for before it loaded: the pending load is replaced and nothing shows.
  ads_->fullOnlyView();
  rt_.Tick(0.05f);
  EXPECT_EQ(HouseAdView::ShowingFullScreen(), nullptr);
  // The early request started the load afresh, so the full 0.2 s has to fit in after it; 0.3 s
  // leaves a margin.
  Run(0.3f);
  ASSERT_TRUE(ads_->interAdReady());

  ads_->fullOnlyView();
  HouseAdView* view = HouseAdView::ShowingFullScreen();
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->kind(), HouseAdView::Kind::Interstitial);
  const auto paid = PaidEvents();
  ASSERT_EQ(paid.size(), 1u);
  // The pairs are compared as an ordered list, so a changed order fails as well as a changed
  // value. Other tests rely on this order when they read index 0 for the value and index 3 for the
  // ad unit.
  const AdaptManager::EventPairs expected = {{"valuemicros", "2500"},
                                             {"currency", "USD"},
                                             {"precision", "ESTIMATED"},
                                             {"adunitid", AdmobManager::ADMOB_INTER_UNIT_ID()},
                                             {"network", houseads::HouseAdsService::kAdapterClassName}};
  EXPECT_EQ(paid[0].pairs, expected);

  // The close button comes after the countdown, in real time even with the game paused.
  Time::SetTimeScale(0.0f);
  // 0.5 s is half of the one-second close delay, so the button is still hidden. The next tick
  // brings the total to 1.1 s and the button appears, although the time scale is zero.
  rt_.Tick(0.5f);
  EXPECT_FALSE(view->closeButton()->gameObject()->activeInHierarchy());
  rt_.Tick(0.6f);
  PressClose(view);
  // Normal speed returns before the wait for the next ad, so that Run moves game time again.
  Time::SetTimeScale(1.0f);
  EXPECT_EQ(HouseAdView::ShowingFullScreen(), nullptr);
  EXPECT_FALSE(ads_->interAdReady());
  Run(0.3f);
  EXPECT_TRUE(ads_->interAdReady());  // the next one is ready
}

TEST_F(AdsTest, AFullScreenAdTakesEveryInputAndStopsTheGameUntilItCloses) {
  ads_->initAdmob();
  Run(0.3f);
  ASSERT_TRUE(ads_->interAdReady());
  // The accelerator is held and a controller is in use when the ad comes up.
  Input::InjectKey(Key::X, true);
  Input::InjectGamepadConnected(0, true);
  Input::InjectGamepadAxis(0, GamepadAxis::RightTrigger, 1.0f);
  Input::BeginFrame();
  rt_.Tick(0.05f);
  ASSERT_TRUE(Input::GetKey(Key::X));
  ads_->fullOnlyView();
  HouseAdView* view = HouseAdView::ShowingFullScreen();
  ASSERT_NE(view, nullptr);

  // "Close in ...": the back key, the pedal keys and the controller reach nothing below.
  Input::InjectKey(Key::Escape, true);
  Input::InjectKey(Key::Z, true);
  Input::InjectGamepadButton(0, GamepadButton::Back, true);
  Input::BeginFrame();
  rt_.Tick(0.05f);
  EXPECT_FALSE(Input::GetBackKeyDown());
  EXPECT_FALSE(Input::GetKey(Key::X));
  EXPECT_FALSE(Input::GetKey(Key::Z));
  EXPECT_FALSE(Input::anyKeyDown());
  EXPECT_EQ(Input::GetGamepadAxis(0, GamepadAxis::RightTrigger), 0.0f);
  // The game behind stands still, even when one of its routines sets the time scale back to 1
  // (a free continue resuming play).
  Time::SetTimeScale(1.0f);
  const float gameTime = Time::time();
  rt_.Tick(0.5f);
  EXPECT_EQ(Time::deltaTime(), 0.0f);
  EXPECT_EQ(Time::time(), gameTime);

  rt_.Tick(0.6f);
  PressClose(view);
  EXPECT_EQ(HouseAdView::ShowingFullScreen(), nullptr);
  // Closed: the game runs again and reads what is pressed from now on, not what was held under the ad.
  Input::BeginFrame();
  rt_.Tick(0.05f);
  EXPECT_GT(Time::deltaTime(), 0.0f);
  EXPECT_FALSE(Input::GetKey(Key::X));
  Input::InjectKey(Key::X, true);
  Input::BeginFrame();
  rt_.Tick(0.05f);
  EXPECT_TRUE(Input::GetKey(Key::X));
  Input::Reset();
}

TEST_F(AdsTest, AnAdDestroyedWithoutClosingLetsGoOfTheGame) {
  ads_->initAdmob();
  Run(0.3f);
  ads_->fullOnlyView();
  HouseAdView* view = HouseAdView::ShowingFullScreen();
  ASSERT_NE(view, nullptr);
  EXPECT_TRUE(Time::gameTimeHeld());
  DestroyImmediate(view->gameObject());
  EXPECT_FALSE(Time::gameTimeHeld());
  EXPECT_FALSE(Input::gameInputHeld());
}

// Follows one rewarded video through load, ready signal, show, reward and close, then checks that
// the cycle starts again by itself.
TEST_F(AdsTest, RewardedVideoRaisesReadyAfterASecondThenRewardThenReloads) {
  ads_->initAdmob();
  Run(0.3f);  // started, then loaded
  ASSERT_TRUE(ads_->rewardedVideoLoaded());
  // The video finished loading a little after 0.2 s, so its ready signal is due shortly after 1.2
  // s. This run ends at 1.15 s, just before it, and the next one ends at 1.45 s, safely past it.
  Run(0.85f);
  EXPECT_EQ(adsReady_, 0);  // one second of game time after the load
  Run(0.3f);
  EXPECT_EQ(adsReady_, 1);

  ads_->isRewardReady = true;
  ads_->showRewardAd();
  EXPECT_FALSE(ads_->isRewardReady);
  HouseAdView* view = HouseAdView::ShowingFullScreen();
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->kind(), HouseAdView::Kind::Rewarded);
  ASSERT_EQ(PaidEvents().size(), 1u);
  EXPECT_EQ(PaidEvents()[0].pairs[3].second, AdmobManager::ADMOB_REWARD_UNIT_ID());
  // 1.5 s of the 2 s video: no reward yet and no way to close. The next 0.6 s takes it to 2.1 s,
  // which pays exactly once and brings up the close button.
  Run(1.5f);
  EXPECT_EQ(adsReward_, 0);
  EXPECT_FALSE(view->closeButton()->gameObject()->activeInHierarchy());
  Run(0.6f);
  EXPECT_EQ(adsReward_, 1);
  PressClose(view);
  // A new rewarded video replaces the closed one and announces itself again.
  Run(1.5f);
  EXPECT_EQ(adsReady_, 2);
  EXPECT_EQ(adsReward_, 1);
}

// The flag is set by hand to show that a request clears it even when there is no video to play.
TEST_F(AdsTest, ShowRewardAdWithoutALoadedVideoDoesNothing) {
  ads_->initAdmob();
  rt_.Tick(0.05f);  // created, not loaded yet
  ads_->isRewardReady = true;
  ads_->showRewardAd();
  EXPECT_FALSE(ads_->isRewardReady);
  EXPECT_EQ(HouseAdView::ShowingFullScreen(), nullptr);
}

// The first show raises the request count from 0 to 1; hiding and showing again leaves it there.
// Impressions are counted differently: both shows report one, which gives two paid events.
TEST_F(AdsTest, RectangleAsksForOneExtraAdOnItsFirstShowAndReportsItsUnit) {
  ads_->initAdmob();
  rt_.Tick(0.05f);
  EXPECT_EQ(ads_->requestCount(), 0);
  ads_->middleOnlyView(true);
  EXPECT_EQ(ads_->requestCount(), 1);
  ads_->middleOnlyView(false);
  ads_->middleOnlyView(true);
  EXPECT_EQ(ads_->requestCount(), 1);
  EXPECT_FALSE(ads_->middleLoaded());  // its loaded event is not listened to
  const auto paid = PaidEvents();
  ASSERT_EQ(paid.size(), 2u);  // one impression per time it came on screen
  EXPECT_EQ(paid[1].pairs[3].second, AdmobManager::ADMOB_MIDDLE_UNIT_ID());
  EXPECT_EQ(paid[1].pairs[0].second, "600");
}

// The unit id is read from the settings when it is asked for, so the override has to be in place
// before initAdmob creates the ads.
TEST_F(AdsTest, UnitIdsComeFromTheSettingsWithTheHouseUnitsAsDefaults) {
  EXPECT_EQ(AdmobManager::ADMOB_INTER_UNIT_ID(), AdmobManager::kDefaultInterUnitId);
  std::string error;
  ASSERT_TRUE(Settings::Get().SetFromText("adUnitInterstitial", "pub-7/2000000003", error));
  ads_->initAdmob();
  Run(0.3f);
  ads_->fullOnlyView();
  // Emptied before the paid events are checked, so a failed check there does not leave the
  // override behind for later tests.
  Settings::Get().SetFromText("adUnitInterstitial", "", error);
  ASSERT_EQ(PaidEvents().size(), 1u);
  EXPECT_EQ(PaidEvents()[0].pairs[3].second, "pub-7/2000000003");
  EXPECT_EQ(AdmobManager::ADMOB_INTER_UNIT_ID(), AdmobManager::kDefaultInterUnitId);  // empty: the default again
}

// With ads off, the interstitial object still exists and requests are still counted, but its load
// fails with a logged reason. Code that paces itself by fullAdsShown therefore behaves the same
// with or without ads.
TEST_F(AdsTest, AdsOffKeepsThePacingButShowsNothing) {
  std::string error;
  Settings::Get().SetFromText("adsOff", "true", error);
  // The capture has to exist before initAdmob, or the message about the failed load could be
  // missed.
  LogCapture log;
  ads_->initAdmob();
  Run(0.3f);
  EXPECT_TRUE(ads_->hasInterstitial());
  EXPECT_FALSE(ads_->interAdReady());
  EXPECT_TRUE(log.Contains("AdmobManager - OnInterAdFailedToLoad : ads are switched off"));
  ads_->fullOnlyView();
  ads_->fullOnlyView();
  ads_->middleOnlyView(true);
  ads_->showRewardAd();
  // Well past the load time and the one-second wait, so a ready signal would have arrived by now
  // if a video had loaded.
  Run(2.0f);
  EXPECT_EQ(ads_->fullAdsShown(), 2);
  EXPECT_EQ(HouseAdView::ShowingFullScreen(), nullptr);
  EXPECT_EQ(adsReady_, 0);  // no video, so the reward buttons stay hidden
  EXPECT_TRUE(PaidEvents().empty());
}

}  // namespace
}  // namespace dm::game
