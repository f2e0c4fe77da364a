// The drive law through the real controls and physics: which way the bus goes in each
// gear, how it turns with the wheel, and how it feels (creep, top speed, brakes).
#include <cmath>

#include "VehicleFixture.h"
#include "engine/physics/WheelCollider.h"
#include "engine/resources/MeshFilter.h"
#include "game/stage/MetaInfo.h"

namespace dm::game::testing {
namespace {

using BusDriveTest = BusStageTest;

TEST_F(BusDriveTest, AssemblyPairsTheModelsWheelsIntoDrivenAxles) {
  BuildStage(0, false);
  ASSERT_EQ(controller->truck_Infos.size(), 2u);
  EXPECT_TRUE(controller->truck_Infos[0].steering);
  EXPECT_FALSE(controller->truck_Infos[1].steering);
  for (const WheelInfo& axle : controller->truck_Infos) {
    EXPECT_TRUE(axle.motor);
    EXPECT_FALSE(axle.reverseTurn);
    ASSERT_TRUE(axle.leftWheel && axle.rightWheel);
    EXPECT_TRUE(axle.leftWheel->gameObject()->activeSelf());
    EXPECT_TRUE(axle.leftWheel->isGrounded());
  }
  EXPECT_EQ(controller->truck_Infos[0].leftWheelMesh->name(), "Wheel_Front_L");
  EXPECT_EQ(controller->truck_Infos[1].rightWheelMesh->name(), "Wheel_Rear_R");
  // The model is the body container's fourth child and drives on the "Player" layer.
  GameObject* container = controller->bodyContainer();
  ASSERT_EQ(container->transform()->childCount(), 4);
  EXPECT_EQ(container->transform()->GetChild(3)->gameObject(), controller->carModel());
  EXPECT_EQ(controller->carModel()->name(), "Bus_01");
  EXPECT_EQ(controller->carModel()->layer(), Layers::NameToLayer("Player"));
  EXPECT_NEAR(body->centerOfMass().y, -1.0f, 1e-5f);
  // Without its controls the bus stands still on its wheels.
  EXPECT_LT(GroundSpeed(), 0.05f);
  EXPECT_NEAR(BusPosition().y, 0.1f, 0.1f);
}

TEST_F(BusDriveTest, ModelsWithAThirdAxleDriveItToo) {
  BuildStage(7, false);  // Bus_08 has three axles; the scan stops at the first missing pair
  ASSERT_EQ(controller->truck_Infos.size(), 3u);
  EXPECT_EQ(controller->truck_Infos[2].leftWheelMesh->name(), "Wheel_Rear_L1");
  EXPECT_TRUE(controller->truck_Infos[2].motor);
  EXPECT_FALSE(controller->truck_Infos[2].steering);
  EXPECT_TRUE(controller->truck_Infos[2].leftWheel->isGrounded());
}

// Every bus of the garage assembles: its body and wheels are drawn, the scan finds its axles
// (a third one on the long buses) and it stands on them; the templates load without a
// complaint.
TEST_F(BusDriveTest, EveryBusModelAssemblesOnItsWheels) {
  MainManager::Instance();  // its start-up has its own things to say
  for (int bus = 0; bus < static_cast<int>(MetaInfo::playerCarList.size()); ++bus) {
    SCOPED_TRACE(MetaInfo::playerCarList[static_cast<size_t>(bus)]);
    LogCapture log;
    BuildStage(bus, bus == 0);  // the first one with its controls, to hear from their templates too
    for (const char* complaint : {"Prefab", "not found", "missing", "Missing", "cannot", "Cannot", "unknown"}) {
      EXPECT_FALSE(log.Contains(complaint)) << complaint;
    }
    const bool threeAxles = bus == 7 || bus == 10 || bus == 14 || bus == 15;
    EXPECT_EQ(controller->truck_Infos.size(), threeAxles ? 3u : 2u);
    auto* filter = controller->carModel()->GetComponent<MeshFilter>();
    ASSERT_NE(filter, nullptr);
    EXPECT_NE(filter->mesh, nullptr) << "the body model " << filter->meshPath() << " loads";
    for (const WheelInfo& axle : controller->truck_Infos) {
      EXPECT_NE(axle.leftWheelMesh->GetComponent<MeshFilter>()->mesh, nullptr);
      EXPECT_TRUE(axle.leftWheel->isGrounded());
      EXPECT_TRUE(axle.rightWheel->isGrounded());
    }
    if (bus != 0) {
      EXPECT_LT(GroundSpeed(), 0.05f) << "stands still without its controls";
    }
    EXPECT_GT(BusPosition().y, 0.0f);
    DestroyImmediate(gameRoot);
    DestroyImmediate(follower->gameObject());
    if (uiRoot != nullptr) DestroyImmediate(uiRoot);
    uiRoot = nullptr;
  }
}

TEST_F(BusDriveTest, TorquesFollowPedalAndGear) {
  BuildStage();
  struct Case {
    int gear;
    int pedal;  // 0 none, 1 accelerator, 2 brake
    float motor;
    float brake;
    bool light;
  };
  const Case cases[] = {
      {0, 0, 15.0f, 0.0f, false},   {2, 0, -15.0f, 0.0f, false}, {0, 1, 150.0f, 0.0f, false},
      {2, 1, -150.0f, 0.0f, false}, {1, 1, 0.0f, 750.0f, false}, {3, 1, 0.0f, 750.0f, false},
      {0, 2, 0.0f, 750.0f, true},   {2, 2, 0.0f, 750.0f, true},  {3, 2, 0.0f, 750.0f, true},
  };
  for (const Case& c : cases) {
    TapGear(c.gear);
    ASSERT_EQ(gear->GetCursor(), c.gear);
    if (c.pedal != 0) HoldPedal(1, c.pedal);
    Frames(1);
    SCOPED_TRACE("gear " + std::to_string(c.gear) + " pedal " + std::to_string(c.pedal));
    EXPECT_EQ(pedals->GetCursor(), c.pedal);
    for (const WheelInfo& axle : controller->truck_Infos) {
      EXPECT_FLOAT_EQ(axle.leftWheel->motorTorque, c.motor);
      EXPECT_FLOAT_EQ(axle.rightWheel->motorTorque, c.motor);
      EXPECT_FLOAT_EQ(axle.rightWheel->brakeTorque, c.brake);
    }
    EXPECT_EQ(controller->brakeLightOn(), c.light);
    if (c.pedal != 0) Up(1, ScreenOf(pedals));
    body->SetVelocity(glm::vec3(0.0f));
  }
}

TEST_F(BusDriveTest, AcceleratorInGearZeroDrivesTowardPlusZAndReverseBacksUp) {
  BuildStage();
  const glm::vec3 start = BusPosition();
  HoldPedal(1, 1);
  Frames(150);
  EXPECT_GT(BusPosition().z - start.z, 5.0f);
  EXPECT_NEAR(BusPosition().x, start.x, 0.1f) << "a centred wheel drives straight";
  EXPECT_GT(body->velocity().z, 2.0f);

  // Reverse: brake to a stop first, then gear 2 with the accelerator backs the bus up.
  Up(1, ScreenOf(pedals));
  HoldPedal(1, 2);
  Frames(100);
  Up(1, ScreenOf(pedals));
  TapGear(2);
  const float z = BusPosition().z;
  HoldPedal(1, 1);
  Frames(100);
  EXPECT_LT(BusPosition().z, z - 2.0f);
  EXPECT_LT(body->velocity().z, -1.0f);
}

TEST_F(BusDriveTest, WheelTurnedCounterClockwiseTurnsTheBusLeft) {
  BuildStage();
  TurnWheel(0, 2);  // half a turn to the left, held
  EXPECT_NEAR(wheel->GetAngle(), 180.0f, 2.0f);
  Frames(1);
  EXPECT_NEAR(controller->lastSteerAngle(), -15.0f, 0.2f) << "wheel x 45 / -540";
  HoldPedal(1, 1);
  Frames(150);
  EXPECT_LT(BusPosition().x, -1.0f) << "the bus went left (toward -x)";
  EXPECT_LT(BusForward().x, -0.2f) << "and faces left";
  ReleaseWheel(0);

  // Full lock the other way turns it right.
  Up(1, ScreenOf(pedals));
  TurnWheel(0, -7);
  Frames(1);
  EXPECT_GT(controller->lastSteerAngle(), 20.0f);
  const float headingX = BusForward().x;
  HoldPedal(1, 1);
  Frames(100);
  EXPECT_GT(BusForward().x, headingX + 0.3f);
}

TEST_F(BusDriveTest, HoldAndParkPositionsBrakeTheBus) {
  for (int holdGear : {1, 3}) {
    SCOPED_TRACE("gear " + std::to_string(holdGear));
    BuildStage();
    HoldPedal(1, 1);
    Frames(100);
    ASSERT_GT(Speed(), 2.0f);
    TapGear(holdGear);
    Frames(100);
    EXPECT_LT(GroundSpeed(), 0.05f) << "the accelerator is still held";
    const glm::vec3 stopped = BusPosition();
    Frames(50);
    EXPECT_LT(glm::distance(BusPosition(), stopped), 0.02f);
    Up(1, ScreenOf(pedals));
    DestroyImmediate(gameRoot);
    DestroyImmediate(uiRoot);
    DestroyImmediate(follower->gameObject());
  }
}

// The feel of a heavy bus at parking speed: a clear creep with no pedal, about 10 m/s on
// the accelerator, firm brakes.
TEST_F(BusDriveTest, CreepTopSpeedAndStoppingDistance) {
  BuildStage();
  Frames(400);  // gear 0, no pedal
  const float creep = Speed();
  EXPECT_GT(creep, 0.6f);
  EXPECT_LT(creep, 1.6f);

  HoldPedal(1, 1);
  Frames(1500);
  const float top = Speed();
  EXPECT_GT(top, 9.0f);
  EXPECT_LT(top, 11.0f);
  Up(1, ScreenOf(pedals));

  const glm::vec3 from = BusPosition();
  HoldPedal(1, 2);
  int steps = 0;
  while (GroundSpeed() > 0.05f && steps < 500) {
    Frames(1);
    ++steps;
  }
  const float stopping = glm::distance(BusPosition(), from);
  EXPECT_LT(stopping, 10.0f);
  EXPECT_GT(stopping, 3.0f);
  ::testing::Test::RecordProperty("creep_mps", std::to_string(creep));
  ::testing::Test::RecordProperty("top_mps", std::to_string(top));
  ::testing::Test::RecordProperty("stopping_m", std::to_string(stopping));
  std::printf("creep %.2f m/s, top %.2f m/s, stopping from top %.2f m in %.2f s\n", creep, top, stopping,
              steps * 0.02f);
}

}  // namespace
}  // namespace dm::game::testing

namespace dm::game::testing {
namespace {

// A bus held by the park position comes to rest: no twitch on its springs that would wear
// down the crash grace or turn the wheel back while it stands.
TEST_F(BusStageTest, ABusInParkStandsStill) {
  BuildStage();
  TapGear(3);
  Frames(200);
  float worst = 0.0f;
  const glm::vec3 from = BusPosition();
  for (int i = 0; i < 250; ++i) {
    Frames(1);
    worst = std::max(worst, Speed());
  }
  EXPECT_LT(worst, 0.005f);
  EXPECT_LT(glm::distance(BusPosition(), from), 0.01f);
}

}  // namespace
}  // namespace dm::game::testing
