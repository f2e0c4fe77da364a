// Contacts of the bus: a counted crash goes to the in-game view, then the bus ignores
// contacts until its grace has run down while driving; speed bumps never count.
#include "VehicleFixture.h"
#include "game/stage/MetaInfo.h"

namespace dm::game::testing {
namespace {

class BusCrashTest : public BusStageTest {
 protected:
  GameObject* Wall(const std::string& name, float z) {
    GameObject* wall = GameObject::Create(name, objects->transform());
    wall->transform()->SetPosition(BusPosition() + glm::vec3(0.0f, 1.5f, z));
    wall->AddComponent<BoxCollider>()->SetSize({8.0f, 3.0f, 1.0f});
    return wall;
  }
  // Accelerator until the view has counted `crashes`, at most `frames` frames; the pedal
  // stays down.
  void DriveUntilCrashes(int crashes, int frames) {
    HoldPedal(1, 1);
    for (int i = 0; i < frames && view->GetCrashCount() < crashes; ++i) Frames(1);
  }
};

TEST_F(BusCrashTest, FirstContactCountsAndStartsTheGrace) {
  BuildStage();
  Wall("Wall", 9.0f);
  EXPECT_FLOAT_EQ(controller->crashImmunDistance, 0.0f);
  DriveUntilCrashes(1, 300);
  ASSERT_EQ(view->GetCrashCount(), 1);
  EXPECT_FLOAT_EQ(controller->crashImmunDistance, MetaInfo::crashImmunDistance);

  // Still against the wall and driving into it: ignored while the grace lasts.
  Frames(50);
  EXPECT_EQ(view->GetCrashCount(), 1);
  Up(1, ScreenOf(pedals));
}

TEST_F(BusCrashTest, GraceRunsDownByAxlesTimesSpeedEachStep) {
  BuildStage();
  HoldPedal(1, 1);
  Frames(100);
  controller->crashImmunDistance = 100.0f;
  const float before = controller->crashImmunDistance;
  Frames(1);
  const float speed = Speed();
  const float axles = static_cast<float>(controller->truck_Infos.size());
  EXPECT_NEAR(before - controller->crashImmunDistance, axles * speed, 0.05f * axles);
  Up(1, ScreenOf(pedals));

  // Once it has run out the next contact counts again.
  for (int i = 0; i < 200 && controller->crashImmunDistance > 0.0f; ++i) Frames(1);
  EXPECT_LE(controller->crashImmunDistance, 0.0f);
  Wall("Wall", 12.0f);
  DriveUntilCrashes(1, 400);
  EXPECT_EQ(view->GetCrashCount(), 1);
  Up(1, ScreenOf(pedals));
}

TEST_F(BusCrashTest, SpeedBumpsNeverCount) {
  BuildStage();
  Wall("Object_Bump_01", 9.0f);
  DriveUntilCrashes(1, 200);
  Up(1, ScreenOf(pedals));
  EXPECT_EQ(view->GetCrashCount(), 0);
  EXPECT_FLOAT_EQ(controller->crashImmunDistance, 0.0f) << "no grace period either";
}

}  // namespace
}  // namespace dm::game::testing
