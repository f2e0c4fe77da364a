// The loading indicator turns its tyres while the game's time stands still.
#include <gtest/gtest.h>

#include <cmath>

#include "app/Startup.h"
#include "engine/core/Time.h"
#include "game/support/GameTestFixture.h"
#include "game/ui/UIManager.h"
#include "game/ui/screens/LoadingPopup.h"

namespace dm::game {
namespace {

class LoadingPopupTest : public testing::GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    app::SetUp(rt_, {app::kTweens});
  }
  void TearDown() override {
    Time::SetTimeScale(1.0f);
    GameTest::TearDown();
  }
};

// The tyre's turn about the screen normal in degrees, unwrapped from its forward axis.
float TurnOf(const Transform* tyre) {
  const glm::vec3 right = tyre->localRotation() * glm::vec3(1.0f, 0.0f, 0.0f);
  return std::atan2(right.y, right.x) * 57.29578f;
}

TEST_F(LoadingPopupTest, TyresTurnHalfATurnPerSecondOfRealTimeAndKeepTurningWhenShownAgain) {
  Time::SetTimeScale(0.0f);
  auto* popup = UIManager::Instance()->Show<LoadingPopup>();
  ASSERT_NE(popup, nullptr);
  const Transform* tyre = popup->transform()->FindDeep("imgTire1");
  ASSERT_NE(tyre, nullptr);
  rt_.RunFrames(25, 0.01f);  // a quarter second: -45 degrees
  EXPECT_NEAR(TurnOf(tyre), -45.0f, 2.0f);
  rt_.RunFrames(100, 0.01f);  // 1.25 s: past the first loop, still turning the same way
  EXPECT_NEAR(TurnOf(tyre), -225.0f + 360.0f, 2.0f);

  UIManager::Instance()->Hide("LoadingPopup", false);
  auto* again = UIManager::Instance()->Show<LoadingPopup>();
  EXPECT_EQ(again, popup);  // reused
  const float before = TurnOf(tyre);
  rt_.RunFrames(10, 0.01f);
  EXPECT_NEAR(TurnOf(tyre) - before, -18.0f, 2.0f);
}

}  // namespace
}  // namespace dm::game
