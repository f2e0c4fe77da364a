// Traffic timing on the game's templates: the patrol car's legs and halts, the sensor car's
// ramps, stands and horn, the cart, and the highway's generator.
#include <cmath>
#include <set>

#include "engine/math/Euler.h"
#include "game/objects/CartObject.h"
#include "game/objects/HighwayCarGenerator.h"
#include "game/objects/ObjectUtil.h"
#include "game/objects/ObjectTestSupport.h"
#include "game/objects/PatrolCar2Object.h"
#include "game/objects/PatrolCarObject.h"
#include "game/objects/WheelSpin.h"

namespace dm::game::testing {
namespace {

using TrafficTest = ObjectTest;

TEST_F(TrafficTest, PatrolCarDrivesLegsAfterPausesAndHaltsWhileTheBusIsInItsVolume) {
  GameObject* car = Place("Prefabs/InGame/Object/PatrolCar", {0.0f, 0.0f, 0.0f});
  auto* patrol = car->GetComponent<PatrolCarObject>();
  ASSERT_NE(patrol, nullptr);
  patrol->_moveVelo = 2.0f;
  patrol->_waitTime = 1.0f;
  patrol->_distance = 10.0f;
  const auto z = [car] { return car->transform()->position().z; };

  Run(0.9f);
  EXPECT_NEAR(z(), 0.0f, 0.01f);  // the first pause
  EXPECT_FLOAT_EQ(patrol->_moveTime, 5.0f);
  Run(2.6f);                       // t = 3.5: half way through the first leg
  EXPECT_NEAR(z(), 5.0f, 0.15f);
  // The wheels have turned 114 degrees per unit driven.
  const Transform* wheel = car->transform()->Find("Model/Wheel_Front_L");
  ASSERT_NE(wheel, nullptr);
  EXPECT_LT(QuatAngle(wheel->localRotation(), QuatFromEuler(WheelSpinAngle(0.0f, z(), 0.0f), 0.0f, 0.0f)), 0.1f);
  EXPECT_GT(QuatAngle(wheel->localRotation(), glm::quat(1.0f, 0.0f, 0.0f, 0.0f)), 10.0f);
  Run(2.9f);                       // t = 6.4: at the far end, pausing
  EXPECT_NEAR(z(), 10.0f, 0.01f);
  Run(3.1f);                       // t = 9.5: half way back
  EXPECT_NEAR(z(), 5.0f, 0.15f);

  // The bus stands ahead of the car, inside its volume but clear of its body: it freezes.
  GameObject* bus = MakeBus({0.0f, 0.0f, z() + 8.0f});
  Run(0.1f);
  const float frozenAt = z();
  EXPECT_FALSE(patrol->_isRun);
  Run(2.0f);
  EXPECT_FLOAT_EQ(z(), frozenAt);
  Teleport(bus, {0.0f, 0.0f, 80.0f});
  Run(2.8f);  // the bus left 2.8 s ago
  EXPECT_TRUE(patrol->_isRun);
  EXPECT_FLOAT_EQ(z(), frozenAt);
  Run(0.4f);  // and 3 s after it left, the car goes on
  EXPECT_LT(z(), frozenAt - 0.01f);
}

TEST_F(TrafficTest, SensorCarRampsStandsThreeSecondsAtAWallAndDrivesBack) {
  GameObject* car = Place("Prefabs/InGame/Object/PatrolCar2", {0.0f, 0.0f, 0.0f});
  auto* sensorCar = car->GetComponent<PatrolCar2Object>();
  ASSERT_NE(sensorCar, nullptr);
  sensorCar->_moveVelo = 4.0f;
  sensorCar->_waitTime = 0.5f;
  sensorCar->_maxVeloDelay = 2.0f;
  MakeWall({0.0f, 1.0f, 40.0f}, {10.0f, 2.0f, 1.0f});

  Run(0.5f);
  EXPECT_EQ(sensorCar->_veloCity, 0.0f);  // waiting before the first start
  Run(1.0f);
  EXPECT_NEAR(sensorCar->_veloCity, 2.0f, 0.1f);  // 2 units per second more each second
  Run(1.1f);
  EXPECT_FLOAT_EQ(sensorCar->_veloCity, 4.0f);

  ASSERT_TRUE(rt_.RunUntil([&] { return sensorCar->_frontCount > 0; }, 20.0f, kStep));
  Run(1.0f);
  EXPECT_NEAR(sensorCar->_veloCity, 2.0f, 0.1f);  // braking at the same rate
  Run(1.1f);
  EXPECT_EQ(sensorCar->_veloCity, 0.0f);
  const float stoodAt = car->transform()->position().z;
  Run(2.8f);  // standing its 3 s
  EXPECT_EQ(sensorCar->_veloCity, 0.0f);
  EXPECT_FLOAT_EQ(car->transform()->position().z, stoodAt);
  Run(0.5f);
  EXPECT_LT(sensorCar->_veloCity, 0.0f);
  EXPECT_LT(car->transform()->position().z, stoodAt);
}

TEST_F(TrafficTest, SensorCarReplacesItsPlaceholderByATrafficModel) {
  GameObject* car = Place("Prefabs/InGame/Object/PatrolCar2", {0.0f, 0.0f, 0.0f});
  Run(0.02f);
  ASSERT_EQ(car->transform()->childCount(), 3);
  EXPECT_EQ(car->transform()->Find("Car_Sedan1 (placeholder)"), nullptr);
  const std::string model = car->transform()->GetChild(2)->gameObject()->name();
  EXPECT_NE(std::find(MetaInfo::objCarList.begin(), MetaInfo::objCarList.end(), model), MetaInfo::objCarList.end())
      << model;
}

// A collider of the object or its children that bodies bump into (not a sensor).
bool HasSolidBody(const GameObject& object) {
  for (const Collider* collider : object.GetComponentsInChildren<Collider>()) {
    if (!collider->isTrigger()) return true;
  }
  return false;
}

TEST_F(TrafficTest, TheSensorCarsBusIsSolidAndTheBusCrashesIntoIt) {
  GameObject* car = Place("Prefabs/InGame/Object/PatrolCar2Bus", {0.0f, 0.0f, 0.0f});
  car->GetComponent<PatrolCar2Object>()->_waitTime = 30.0f;  // stands where it is
  Run(0.02f);
  const GameObject* model = car->transform()->GetChild(2)->gameObject();
  ASSERT_EQ(model->name().rfind("Bus_", 0), 0u) << model->name();
  EXPECT_TRUE(HasSolidBody(*model));

  GameObject* bus = MakeBus({8.0f, 0.0f, 0.0f}, 90.0f);
  bus->GetComponent<Rigidbody>()->SetVelocity({-4.0f, 0.0f, 0.0f});
  const auto* contacts = bus->GetComponent<ContactCounter>();
  EXPECT_TRUE(rt_.RunUntil([&] { return contacts->enters > 0; }, 2.0f, kStep));
}

TEST_F(TrafficTest, TrafficBusesHaveBodiesThatSensorsSee) {
  // A highway's buses are solid.
  GameObject* highway = Place("Prefabs/InGame/Object/HighwayCarGenerator", {0.0f, 0.0f, 0.0f}, 180.0f);
  const GameObject* highwayBus = nullptr;
  ASSERT_TRUE(rt_.RunUntil(
      [&] {
        for (Transform* child : highway->transform()->children()) {
          if (child->gameObject()->name().rfind("Bus_", 0) == 0) highwayBus = child->gameObject();
        }
        return highwayBus != nullptr;
      },
      30.0f, kStep));
  EXPECT_TRUE(HasSolidBody(*highwayBus));

  // A bus model made traffic stands in a sensor car's way: its front sensor holds it.
  GameObject* standing = Place("Prefabs/InGame/Object/Bus_03", {100.0f, 0.0f, 12.0f});
  objects::MakeTraffic(*standing);
  GameObject* car = Place("Prefabs/InGame/Object/PatrolCar2", {100.0f, 0.0f, 0.0f});
  auto* sensorCar = car->GetComponent<PatrolCar2Object>();
  sensorCar->_waitTime = 30.0f;
  Run(0.1f);
  EXPECT_GT(sensorCar->_frontCount, 0);
}

TEST_F(TrafficTest, HornEndsAStandButChangesNothingWhileCruising) {
  GameObject* car = Place("Prefabs/InGame/Object/PatrolCar2", {0.0f, 0.0f, 0.0f});
  auto* sensorCar = car->GetComponent<PatrolCar2Object>();
  sensorCar->_waitTime = 30.0f;
  Run(1.0f);
  ASSERT_GT(sensorCar->_delayTime, 25.0f);
  sensorCar->OnHearAHorn();
  rt_.Tick(kStep);  // the owed wait ends in this frame
  EXPECT_EQ(sensorCar->_delayTime, 0.0f);
  rt_.Tick(kStep);
  EXPECT_GT(sensorCar->_veloCity, 0.0f);

  Run(1.0f);  // speeding up, no wait owed
  const float speed = sensorCar->_veloCity;
  sensorCar->OnHearAHorn();
  EXPECT_EQ(sensorCar->_delayTime, 0.0f);
  rt_.Tick(kStep);
  EXPECT_GT(sensorCar->_veloCity, speed);
}

TEST_F(TrafficTest, CartRollsVanishesReappearsAtItsStartAndStopsForGoodWhenHit) {
  GameObject* cartObject = Place("Prefabs/InGame/Object/Cart", {0.0f, 0.0f, 0.0f});
  auto* cart = cartObject->GetComponent<CartObject>();
  cart->_moveVelo = 2.0f;
  cart->_waitTime = 1.0f;
  cart->_distance = 4.0f;
  const auto z = [cartObject] { return cartObject->transform()->position().z; };
  Run(1.0f);
  EXPECT_NEAR(z(), 2.0f, 0.1f);
  Run(1.2f);  // t = 2.2: rolled its distance and vanished
  EXPECT_FALSE(cartObject->activeSelf());
  EXPECT_NEAR(z(), 4.0f, 0.01f);
  Run(1.0f);  // t = 3.2: back at its start, rolling again
  EXPECT_TRUE(cartObject->activeSelf());
  EXPECT_NEAR(z(), 0.1f, 0.1f);

  // The bus drives into it.
  GameObject* bus = MakeBus({0.0f, 0.0f, 8.0f});
  bus->GetComponent<Rigidbody>()->SetVelocity({0.0f, 0.0f, -4.0f});
  ASSERT_TRUE(rt_.RunUntil([&] { return !cart->_isRun; }, 3.0f, kStep));
  const float stoppedAt = z();
  Teleport(bus, {0.0f, 0.0f, 80.0f});
  Run(5.0f);
  EXPECT_TRUE(cartObject->activeSelf());
  EXPECT_FLOAT_EQ(z(), stoppedAt);
}

TEST_F(TrafficTest, HighwaySendsACarEachWayEveryTwoToFourSeconds) {
  // Turned as the highway's gate piece stands in a stage.
  GameObject* highway = Place("Prefabs/InGame/Object/HighwayCarGenerator", {0.0f, 0.0f, 0.0f}, 180.0f);
  Transform* generator = highway->transform();
  auto* gen = highway->GetComponent<HighwayCarGenerator>();
  ASSERT_NE(gen, nullptr);

  std::set<const GameObject*> seen;
  int left = 0;
  int right = 0;
  int buses = 0;
  for (int frame = 0; frame < 40 * 50; ++frame) {
    rt_.Tick(kStep);
    EXPECT_LE(gen->genLeftTime, gen->genMaxTime);
    EXPECT_LE(gen->genRightTime, gen->genMaxTime);
    for (Transform* car : generator->children()) {
      if (!seen.insert(car->gameObject()).second) continue;
      const float yaw = car->localEulerAngles().y;
      const glm::vec3 p = car->localPosition();
      if (std::abs(yaw - 270.0f) < 0.5f) {
        ++left;
        EXPECT_NEAR(p.x, 380.0f, 1.0f);
      } else {
        ++right;
        EXPECT_NEAR(yaw, 90.0f, 0.5f);
        EXPECT_NEAR(p.x, -380.0f, 1.0f);
      }
      if (car->gameObject()->name().rfind("Bus_", 0) == 0) ++buses;
    }
  }
  // 40 s at one car per 2 to 4 s in each direction.
  EXPECT_GE(left, 10);
  EXPECT_LE(left, 20);
  EXPECT_GE(right, 10);
  EXPECT_LE(right, 20);
  EXPECT_GT(buses, 0);
  EXPECT_LT(buses, left + right);
  // A car lives 20 s, so the oldest of them are gone again.
  EXPECT_LT(generator->childCount(), left + right);
}

TEST_F(TrafficTest, HighwayCarsDriveForwardAlongTheRoad) {
  GameObject* highway = Place("Prefabs/InGame/Object/HighwayCarGenerator", {0.0f, 0.0f, 0.0f}, 180.0f);
  Transform* generator = highway->transform();
  ASSERT_TRUE(rt_.RunUntil([&] { return generator->childCount() > 0; }, 5.0f, kStep));
  Transform* car = generator->GetChild(0);
  const glm::vec3 from = car->position();
  Run(1.0f);
  const glm::vec3 moved = car->position() - from;
  EXPECT_NEAR(glm::length(moved), 38.0f, 1.0f);  // 760 units in 20 s
  EXPECT_GT(glm::dot(moved, car->forward()), 0.0f);
}

}  // namespace
}  // namespace dm::game::testing
