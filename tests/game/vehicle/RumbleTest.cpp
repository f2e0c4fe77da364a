// Controller rumble: a crash shakes every controller that can rumble, once per counted
// contact, and the player's switch turns it off.
#include "VehicleFixture.h"
#include "game/support/RecordingRumble.h"
#include "game/vehicle/ControlPrefs.h"
#include "game/vehicle/Rumble.h"

namespace dm::game::testing {
namespace {

using BusRumbleTest = BusStageTest;

// Drives the bus into a wall placed ahead of it and counts the shakes the recorder receives. The
// recorder has to exist before the crash, since a shake without a back end is refused.
TEST_F(BusRumbleTest, ACrashShakesTheControllerHardAndTheSwitchStopsIt) {
  BuildStage();
  RecordingRumble rumble;
  Frames(1);
  GameObject* wall = GameObject::Create("Wall", objects->transform());
  wall->transform()->SetPosition(BusPosition() + glm::vec3(0.0f, 1.5f, 9.0f));
  wall->AddComponent<BoxCollider>()->SetSize({8.0f, 3.0f, 1.0f});
  HoldPedal(1, 1);
  // Gives the bus at most 300 frames of 0.02 s, 6 s in all, to reach the wall, and stops at the
  // first counted crash.
  for (int i = 0; i < 300 && view->GetCrashCount() < 1; ++i) Frames(1);
  ASSERT_EQ(view->GetCrashCount(), 1);
  ASSERT_EQ(rumble.shakes.size(), 1u);
  EXPECT_EQ(rumble.shakes[0].pad, 0);
  EXPECT_FLOAT_EQ(rumble.shakes[0].low, kCrashRumble.low);
  EXPECT_FLOAT_EQ(rumble.shakes[0].seconds, kCrashRumble.seconds);
  // The accelerator is still held, so the bus keeps pushing against the wall for another 0.6 s.
  Frames(30);
  EXPECT_EQ(rumble.shakes.size(), 1u) << "contacts within the grace do not shake again";
  Up(1, ScreenOf(pedals));

  ControlPrefs::SetRumble(false);
  // The return value of 0 and the unchanged record both show that no controller was shaken.
  EXPECT_EQ(RumbleOnCrash(), 0);
  EXPECT_EQ(rumble.shakes.size(), 1u);
}

TEST(GamepadRumbleInput, OnlyAConnectedControllerWithABackEndShakesWithinItsRange) {
  Input::Reset();
  EXPECT_FALSE(Input::RumbleGamepad(0, 1.0f, 1.0f, 0.2f)) << "no back end";
  {
    RecordingRumble rumble;  // connects controller 0
    Input::BeginFrame();
    EXPECT_FALSE(Input::RumbleGamepad(1, 1.0f, 1.0f, 0.2f)) << "controller 1 is not there";
    EXPECT_FALSE(Input::RumbleGamepad(0, 1.0f, 1.0f, 0.0f)) << "no time, no shake";
    // Strengths are clamped to 0..1: 3.0 arrives as 1.0 and -1.0 as 0.0.
    EXPECT_TRUE(Input::RumbleGamepad(0, 3.0f, -1.0f, 0.2f));
    ASSERT_EQ(rumble.shakes.size(), 1u);
    EXPECT_FLOAT_EQ(rumble.shakes[0].low, 1.0f);
    EXPECT_FLOAT_EQ(rumble.shakes[0].high, 0.0f);
  }
  // The recorder went out of scope with the block above, and its back end went with it.
  EXPECT_FALSE(Input::RumbleGamepad(0, 1.0f, 1.0f, 0.2f)) << "back end gone";
  Input::Reset();
}

}  // namespace
}  // namespace dm::game::testing
