// The parking sensor: its beep interval and bar against the distance behind the bus, and on
// a real bus what its rear rays see, when it is on, and its mute switch.
#include <cmath>

#include "VehicleFixture.h"
#include "game/audio/AudioManager.h"
#include "game/vehicle/ControlPrefs.h"
#include "game/vehicle/ParkingSensor.h"

namespace dm::game::testing {
namespace {

TEST(ParkingSensorReading, TheBeepQuickensEvenlyAndTheBarFillsAsTheObstacleNears) {
  struct Case {
    float distance;
    float interval;  // seconds between beeps (infinite: silent)
    int segments;
  };
  const float silent = kNothingBehind;
  for (const Case c : {Case{kNothingBehind, silent, 0}, Case{12.0f, silent, 0}, Case{3.01f, silent, 0},
                       Case{3.0f, 0.9f, 1}, Case{1.65f, 0.5f, 3}, Case{0.3f, 0.1f, 5}, Case{0.1f, 0.1f, 5},
                       Case{0.0f, 0.1f, 5}, Case{-0.2f, 0.1f, 5}, Case{std::nanf(""), silent, 0}}) {
    SCOPED_TRACE(c.distance);
    const float interval = ParkingBeepInterval(c.distance);
    if (std::isinf(c.interval)) {
      EXPECT_TRUE(std::isinf(interval));
    } else {
      EXPECT_NEAR(interval, c.interval, 1e-5f);
    }
    EXPECT_EQ(ParkingBarSegments(c.distance), c.segments);
  }
  // Never slower when nearer.
  for (float d = 3.0f; d > 0.0f; d -= 0.05f) {
    EXPECT_LE(ParkingBeepInterval(d - 0.05f), ParkingBeepInterval(d)) << d;
    EXPECT_GE(ParkingBarSegments(d - 0.05f), ParkingBarSegments(d)) << d;
  }
}

class ParkingSensorTest : public BusStageTest {
 protected:
  ParkingSensor* Sensor() const { return bus_->GetComponent<ParkingSensor>(); }
  // The z of the bus's rear corners (its rear body probes).
  float RearZ() const {
    float rear = 1e9f;
    Transform* probes = bus_->transform()->FindDeep("Car_Collider");
    for (Transform* probe : probes->children()) rear = std::min(rear, probe->position().z);
    return rear;
  }
  // A box across the bus's path, its near face `gap` metres behind the rear.
  GameObject* Behind(const char* name, float gap, bool trigger = false) {
    GameObject* box = GameObject::Create(name, objects->transform());
    box->transform()->SetPosition({BusPosition().x, 1.5f, RearZ() - gap - 0.5f});
    auto* collider = box->AddComponent<BoxCollider>();
    collider->SetSize({8.0f, 3.0f, 1.0f});
    collider->SetTrigger(trigger);
    return box;
  }
  void Reverse() {
    TapGear(2);
    HoldPedal(1, 2);  // braked, so the gap stays what it was set to
  }
  int BeepsIn(int frames) {
    const int before = Sensor()->beepCount();
    Frames(frames);
    return Sensor()->beepCount() - before;
  }
};

TEST_F(ParkingSensorTest, InReverseTheRearRaysMeasureTheNearestSolidObstacle) {
  BuildStage();
  ASSERT_NE(Sensor(), nullptr);
  GameObject* wall = Behind("Wall", 1.2f);
  Behind("TriggerVolume", 0.4f, true);
  Frames(2);
  EXPECT_FALSE(Sensor()->isOn()) << "off in forward gear";

  Reverse();
  Frames(2);
  EXPECT_TRUE(Sensor()->isOn());
  EXPECT_NEAR(Sensor()->distance(), 1.2f, 0.1f) << "the trigger volume is not an obstacle";

  wall->transform()->SetPosition(wall->transform()->position() - glm::vec3(0.0f, 0.0f, 4.0f));
  Frames(2);
  EXPECT_TRUE(std::isinf(Sensor()->distance())) << "out of range";

  TapGear(3);
  Frames(1);
  EXPECT_FALSE(Sensor()->isOn()) << "park ends it";
  Up(1, ScreenOf(pedals));
}

TEST_F(ParkingSensorTest, TheBeepsComeFasterNearerAndTheSwitchMutesThem) {
  BuildStage();
  GameObject* wall = Behind("Wall", 2.5f);
  Reverse();
  Frames(1);
  const int far = BeepsIn(100);  // 2 s
  EXPECT_NEAR(far, 2.0f / ParkingBeepInterval(2.5f), 1.0f);

  wall->transform()->SetPosition(wall->transform()->position() + glm::vec3(0.0f, 0.0f, 2.0f));  // 0.5 m
  Frames(1);
  const int near = BeepsIn(100);
  EXPECT_NEAR(near, 2.0f / ParkingBeepInterval(0.5f), 1.0f);
  EXPECT_GT(near, 3 * far);

  // Each beep is heard, unless the player switched the sensor's sound off.
  bool heard = false;
  for (int i = 0; i < 20 && !heard; ++i) {
    Frames(1);
    heard = AudioManager::Instance()->IsPlayingSFX(ParkingSensor::kBeepSound);
  }
  EXPECT_TRUE(heard);
  ControlPrefs::SetSensorSound(false);
  Frames(10);  // the last beep dies away
  bool silent = true;
  const int before = Sensor()->beepCount();
  for (int i = 0; i < 50; ++i) {
    Frames(1);
    silent = silent && !AudioManager::Instance()->IsPlayingSFX(ParkingSensor::kBeepSound);
  }
  EXPECT_GT(Sensor()->beepCount(), before) << "still measuring";
  EXPECT_TRUE(silent);
  Up(1, ScreenOf(pedals));
}

}  // namespace
}  // namespace dm::game::testing
