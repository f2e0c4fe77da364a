// The camera preview before play and the tutorial demonstrations: both run on real time
// while the game's time is stopped.
#include <gtest/gtest.h>

#include <cmath>

#include <glm/geometric.hpp>

#include "app/Startup.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "game/support/GameTestFixture.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "game/platform/houseads/HouseAdView.h"
#include "game/progress/MainManager.h"
#include "game/ui/UIManager.h"
#include "game/ui/screens/CameraMovePopup.h"
#include "game/ui/screens/TutorialPopup.h"

namespace dm::game::testing {
namespace {

// Builds a small scene by hand with a camera, a bus and an empty mission group, then stops the
// game's time. A popup that moves or finishes here can therefore be driven by nothing but real
// time.
class GuidancePopupTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    app::SetUp(rt_, {app::kInput});
    camera_ = GameObject::Create("MainCamera")->AddComponent<Camera>();
    GameObject* player = GameObject::Create("Player");
    // Away from the origin, so a path that wrongly began at zero would be noticed.
    GameObject::Create("PlayerCar", player->transform())->transform()->SetPosition({4.0f, 0.0f, -8.0f});
    missions_ = GameObject::Create("MissionObject");
    Time::SetTimeScale(0.0f);
  }
  void TearDown() override {
    // The time scale is shared beyond this fixture; left at 0 it would freeze the game time of
    // tests that run later.
    Time::SetTimeScale(1.0f);
    GameTest::TearDown();
  }
  // Call it before the preview is shown, since the length of the path depends on the number of
  // missions.
  void AddMission(const glm::vec3& at) {
    GameObject::Create("Mission", missions_->transform())->transform()->SetPosition(at);
  }
  // Runs frames of real time; returns the seconds after which `done` first held.
  float RunUntil(const bool& done, float maxSeconds) {
    // `done` is a reference that a callback changes during Tick, so the loop sees the change on
    // its next check. When the flag is never set, the result is about `maxSeconds`, so callers
    // check `done` as well as the time.
    float t = 0.0f;
    while (!done && t < maxSeconds) {
      rt_.Tick(1.0f / 60.0f);
      t += 1.0f / 60.0f;
    }
    return t;
  }
  Camera* camera_ = nullptr;
  GameObject* missions_ = nullptr;
};

// Three missions at five seconds each give a path of 15 seconds.
TEST_F(GuidancePopupTest, PreviewCirclesAboveAPathOfFiveSecondsPerMission) {
  for (int i = 0; i < 3; ++i) AddMission({0.0f, 3.0f, 20.0f * static_cast<float>(i + 1)});
  int exits = 0;
  auto* popup = dynamic_cast<CameraMovePopup*>(
      UIManager::Instance()->Show("CameraMovePopup", Options{{"exit", LambdaFunc([&] { ++exits; })}}));
  ASSERT_NE(popup, nullptr);
  EXPECT_FLOAT_EQ(popup->pathSeconds(), 15.0f);
  const glm::vec3 start = popup->cameraTarget()->position();
  EXPECT_EQ(start, glm::vec3(4.0f, 0.0f, -8.0f)) << "the path starts at the bus, on the ground";

  for (int i = 0; i < 120; ++i) rt_.Tick(1.0f / 60.0f);  // two seconds with time stopped
  const glm::vec3 target = popup->cameraTarget()->position();
  EXPECT_GT(glm::distance(target, start), 1.0f) << "the preview runs on real time";
  // Measured from the point being looked at to the camera. The camera keeps 30 units away, and the
  // arcsine of height over distance gives its elevation: 60 degrees is 1.0471976 radians, which
  // puts it about 26 units up.
  const glm::vec3 offset = camera_->transform()->position() - target;
  EXPECT_NEAR(glm::length(offset), 30.0f, 0.05f);
  EXPECT_NEAR(std::asin(offset.y / glm::length(offset)), 1.0471976f, 1e-3f) << "60 degrees above";
  // Two of the 15 seconds have passed, so the preview must not have ended yet.
  EXPECT_EQ(exits, 0);
}

// The caption and the start button speak the player's language set; others read English.
TEST_F(GuidancePopupTest, PreviewCaptionsFollowTheLanguageSet) {
  AddMission({0.0f, 0.0f, 30.0f});
  const struct {
    LANGUAGE language;
    const char* start;
  } cases[] = {{LANGUAGE::KO, "\uc2dc\uc791"}, {LANGUAGE::JA, "\u30b9\u30bf\u30fc\u30c8"}, {LANGUAGE::DE, "START"}};
  for (const auto& c : cases) {
    // Set before Show, because the label is read straight after it with no frame in between.
    MainManager::Instance()->language = c.language;
    ViewBase* popup = UIManager::Instance()->Show("CameraMovePopup", {});
    ASSERT_NE(popup, nullptr);
    Transform* label = popup->transform()->Find("imgBg/btnClose/lblStart");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->gameObject()->GetComponent<Text>()->text, c.start);
    UIManager::Instance()->Hide("CameraMovePopup", true);
    rt_.Tick(1.0f / 60.0f);
  }
}

// The key is down for one frame and up for the next. Counting exits after both shows that the
// release does not end the preview a second time.
TEST_F(GuidancePopupTest, BackKeyEndsThePreviewOnceAndDestroysIt) {
  AddMission({0.0f, 0.0f, 30.0f});
  int exits = 0;
  UIManager::Instance()->Show("CameraMovePopup", Options{{"exit", LambdaFunc([&] { ++exits; })}});
  rt_.Tick(1.0f / 60.0f);
  Input::InjectKey(Key::Escape, true);
  rt_.Tick(1.0f / 60.0f);
  Input::InjectKey(Key::Escape, false);
  rt_.Tick(1.0f / 60.0f);
  EXPECT_EQ(exits, 1);
  EXPECT_EQ(UIManager::Instance()->GetView("CameraMovePopup"), nullptr);
}

TEST_F(GuidancePopupTest, BackKeyUnderAFullScreenAdLeavesThePreviewAlone) {
  AddMission({0.0f, 0.0f, 30.0f});
  int exits = 0;
  UIManager::Instance()->Show("CameraMovePopup", Options{{"exit", LambdaFunc([&] { ++exits; })}});
  houseads::HouseAdTiming timing;
  // Half a second is 30 frames, and the first key press takes two, so the ad cannot be closed yet
  // when the key arrives.
  timing.closeDelay = 0.5f;
  houseads::HouseAdView* ad = houseads::HouseAdView::Create(houseads::HouseAdView::Kind::Interstitial, timing);
  auto backKey = [&] {
    Input::InjectKey(Key::Escape, true);
    rt_.Tick(1.0f / 60.0f);
    Input::InjectKey(Key::Escape, false);
    rt_.Tick(1.0f / 60.0f);
  };
  backKey();  // "Close in 1": the key belongs to the ad
  EXPECT_EQ(exits, 0);
  EXPECT_NE(UIManager::Instance()->GetView("CameraMovePopup"), nullptr);
  // Waits at most one second, twice the delay, so an ad that never becomes closable fails the
  // check below instead of hanging the test.
  for (int frame = 0; frame < 60 && !ad->closable(); ++frame) rt_.Tick(1.0f / 60.0f);
  ASSERT_TRUE(ad->closable());
  ad->Close();
  // The same key press now ends the preview, which shows that the ad was what held it back before.
  backKey();
  EXPECT_EQ(exits, 1);
}

TEST_F(GuidancePopupTest, TutorialDemonstrationsLastTheirTimeAndCannotBeSkipped) {
  struct Case {
    int stage;
    float seconds;
  };
  for (const Case c : {Case{1, 5.4f}, Case{3, 2.2f}}) {
    bool done = false;
    auto* popup = dynamic_cast<TutorialPopup*>(UIManager::Instance()->Show(
        "TutorialPopup",
        Options{{"stageNum", c.stage}, {"targetPos", glm::vec3(-500.0f, -200.0f, 0.0f)}, {"exit", LambdaFunc([&] { done = true; })}}));
    ASSERT_NE(popup, nullptr) << c.stage;
    EXPECT_NEAR(popup->demoSeconds(), c.seconds, 1e-4f);
    // Sent before the first frame: if it skipped the lesson, the time measured below would be
    // close to 0. The tolerance of 0.05 seconds allows for three frames.
    popup->BackKeyAction();
    const float took = RunUntil(done, 10.0f);
    EXPECT_TRUE(done) << c.stage;
    EXPECT_NEAR(took, c.seconds, 0.05f) << "stage " << c.stage;
    EXPECT_FALSE(UIManager::Instance()->IsTopView("TutorialPopup"));
  }
}

TEST_F(GuidancePopupTest, InTheButtonLayoutStageThreeShowsTheHandPressingTheRightButton) {
  bool done = false;
  const glm::vec3 button(395.0f, -255.0f, 0.0f);
  auto* popup = dynamic_cast<TutorialPopup*>(UIManager::Instance()->Show(
      "TutorialPopup", Options{{"stageNum", 3},
                               {"targetPos", button},
                               {"steerButtons", true},
                               {"exit", LambdaFunc([&] { done = true; })}}));
  ASSERT_NE(popup, nullptr);
  EXPECT_NEAR(popup->demoSeconds(), 2.2f, 1e-4f) << "as long as the wheel's lesson";
  Transform* picture = popup->transform()->FindDeep("imgHandle");
  Transform* hand = popup->transform()->FindDeep("imgHand");
  EXPECT_EQ(picture->gameObject()->GetComponent<Image>()->sprite()->resourcePath(), "Sprites/03_ingame/control/steer_right");
  EXPECT_EQ(picture->localPosition(), button);
  // The lesson lasts 2.2 seconds, so `done` stays false and this simply runs the clock for 0.8
  // seconds, to a moment when the hand should be at the button.
  RunUntil(done, 0.8f);
  EXPECT_LT(glm::distance(hand->localPosition(), button), 25.0f) << "the hand ends each press on the button";
  RunUntil(done, 3.0f);
  EXPECT_TRUE(done);
}

// Stage two has nothing to demonstrate, but the caller must still get its exit callback, here
// within a single frame.
TEST_F(GuidancePopupTest, TutorialOfStageTwoClosesAtOnce) {
  bool done = false;
  UIManager::Instance()->Show("TutorialPopup", Options{{"stageNum", 2}, {"exit", LambdaFunc([&] { done = true; })}});
  rt_.Tick(1.0f / 60.0f);
  EXPECT_TRUE(done);
  EXPECT_FALSE(UIManager::Instance()->IsTopView("TutorialPopup"));
}

}  // namespace
}  // namespace dm::game::testing
