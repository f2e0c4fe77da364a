// The ghost bus: its look (a bus model on the "Ghost" layer) and its replay step by step.
#include <gtest/gtest.h>

#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "app/Startup.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "game/match/GhostObject.h"
#include "game/support/GameTestFixture.h"

namespace dm::game::testing {
namespace {

// Drives a GhostObject through its three entry points: SetCar gives it a model, SetRecordCar hands
// it a drive, and SetAnimation asks for one frame of that drive and returns a status at once. The
// movement itself needs time, so a test calls Play to tick the runtime before it reads the
// transform. Straight builds records whose z equals the frame number, which lets a position be
// read straight back as a frame.
class GhostObjectTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    app::SetUp(rt_, {});
    ghost_ = GameObject::Create("Ghost")->AddComponent<GhostObject>();
  }
  // A straight drive along +z, one unit per frame.
  static RecordCar Straight(int frames) {
    RecordCar record;
    for (int f = 0; f < frames; ++f) {
      record.listPosition.push_back({0.0f, 0.0f, static_cast<float>(f)});
      record.listEulerAngles.push_back({0.0f, 0.0f, 0.0f});
    }
    return record;
  }
  void Play(float seconds) {
    // Rounds up to whole frames: Play(0.125f) makes 8 ticks, about 0.133 s, since 7 ticks only
    // reach 0.117 s.
    for (float t = 0.0f; t < seconds; t += 1.0f / 60.0f) rt_.Tick(1.0f / 60.0f);
  }
  GhostObject* ghost_ = nullptr;
};

TEST_F(GhostObjectTest, SetCarShowsTheBusOnTheGhostLayer) {
  ghost_->SetCar(2);
  ASSERT_NE(ghost_->carObject(), nullptr);
  EXPECT_EQ(ghost_->carIndex(), 2);
  const int layer = Layers::NameToLayer("Ghost");
  EXPECT_EQ(ghost_->carObject()->layer(), layer);
  for (Transform* child : ghost_->carObject()->transform()->children()) {
    EXPECT_EQ(child->gameObject()->layer(), layer) << child->gameObject()->name();
  }
}

TEST_F(GhostObjectTest, NoBusNumberPicksOneOfTheFirstFour) {
  // The pick may differ on each call, so one draw would prove little about the range.
  for (int i = 0; i < 8; ++i) {
    ghost_->SetCar(-1);
    EXPECT_GE(ghost_->carIndex(), 0);
    EXPECT_LE(ghost_->carIndex(), 3);
  }
  ASSERT_NE(ghost_->carObject(), nullptr);
  EXPECT_EQ(ghost_->transform()->childCount(), 1) << "a new look replaces the old one";
}

TEST_F(GhostObjectTest, ClearAndFailFramesEndTheReplayWithoutMoving) {
  RecordCar record = Straight(60);
  record.gameClearFrame = 40;
  ghost_->SetRecordCar(record);
  // The clear frame itself already counts as cleared, and so does a later one; 39 below is the
  // last frame that still moves.
  EXPECT_EQ(ghost_->SetAnimation(40, 0.25f), GhostObject::kStatusCleared);
  EXPECT_EQ(ghost_->SetAnimation(41, 0.25f), GhostObject::kStatusCleared);
  Play(0.5f);
  // Frame 40 of this record lies at z 40, so a glide started by mistake would show here.
  EXPECT_EQ(ghost_->transform()->position(), glm::vec3(0.0f));
  EXPECT_EQ(ghost_->SetAnimation(39, 0.25f), GhostObject::kStatusMoving);

  // A negative mark means no clear: frame 10 is greater than -1, yet it must report the failure.
  record.gameClearFrame = -1;
  record.gameOverFrame = 10;
  ghost_->SetRecordCar(record);
  EXPECT_EQ(ghost_->SetAnimation(10, 0.25f), GhostObject::kStatusFailed);
  EXPECT_EQ(ghost_->SetAnimation(9, 0.25f), GhostObject::kStatusMoving);
}

TEST_F(GhostObjectTest, StepsGlideToTheFrameInGameTime) {
  ghost_->SetRecordCar(Straight(10));
  EXPECT_EQ(ghost_->SetAnimation(4, 0.25f), GhostObject::kStatusMoving);
  Play(0.125f);
  // After 0.133 s of a 0.25 s glide to z 4, an even pace would give about 2.1; the wide bounds
  // leave room for easing.
  const float halfWay = ghost_->transform()->position().z;
  EXPECT_GT(halfWay, 1.0f);
  EXPECT_LT(halfWay, 3.0f);
  Play(0.2f);
  EXPECT_NEAR(ghost_->transform()->position().z, 4.0f, 1e-4f);

  // Time stopped: the ghost waits.
  Time::SetTimeScale(0.0f);
  ghost_->SetAnimation(8, 0.25f);
  Play(0.5f);
  EXPECT_NEAR(ghost_->transform()->position().z, 4.0f, 1e-4f);
  // The time scale is global and not part of the ghost, so it is put back by hand.
  Time::SetTimeScale(1.0f);
}

TEST_F(GhostObjectTest, BeyondTheRecordItHoldsTheLastSample) {
  ghost_->SetRecordCar(Straight(3));
  // Three samples end at frame 2, so frame 7 reports the end but still glides to z 2.
  EXPECT_EQ(ghost_->SetAnimation(7, 0.25f), GhostObject::kStatusPastEnd);
  Play(0.3f);
  EXPECT_NEAR(ghost_->transform()->position().z, 2.0f, 1e-4f);

  ghost_->SetRecordCar(RecordCar{});
  // With no samples even frame 0 is past the end, and there is no last sample to fall back on.
  EXPECT_EQ(ghost_->SetAnimation(0, 0.25f), GhostObject::kStatusPastEnd) << "an empty record does not move it";
}

TEST_F(GhostObjectTest, TurnsTheShortWayAndSpinsTheWheelsWithTheDistance) {
  ghost_->SetCar(0);
  RecordCar record;
  record.listPosition = {{0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f}};
  // From 350 to 10 degrees is 20 forward through 0, but 340 back if the angles are blended as
  // plain numbers.
  record.listEulerAngles = {{0.0f, 350.0f, 0.0f}, {0.0f, 10.0f, 0.0f}};
  ghost_->SetRecordCar(record);
  // Frame 0 is never played, so the ghost is turned by hand to the heading of the first sample.
  ghost_->transform()->SetEulerAngles({0.0f, 350.0f, 0.0f});
  Transform* wheel = nullptr;
  for (Transform* child : ghost_->carObject()->transform()->children()) {
    if (child->gameObject()->name() != "Shadow") {
      wheel = child;
      break;
    }
  }
  ASSERT_NE(wheel, nullptr);
  const glm::quat wheelStart = wheel->localRotation();
  ghost_->SetAnimation(1, 0.25f);
  Play(0.125f);
  const float midYaw = ghost_->transform()->eulerAngles().y;
  EXPECT_TRUE(midYaw > 355.0f || midYaw < 5.0f) << "through 0, not back round: " << midYaw;
  Play(0.2f);
  EXPECT_NEAR(ghost_->transform()->eulerAngles().y, 10.0f, 1e-2f);
  // The ghost faced 350 degrees and travelled (0, 0, 1): d = cos(10 deg) along its heading.
  const float expectedDegrees = std::cos(glm::radians(10.0f)) * GhostObject::kWheelDegreesPerUnit;
  // Taking out the starting rotation leaves only the turn made since. The angle has no sign, so
  // this checks the amount and not the direction.
  const glm::quat turned = glm::inverse(wheelStart) * wheel->localRotation();
  EXPECT_NEAR(glm::degrees(glm::angle(turned)), expectedDegrees, 0.5f);
}

}  // namespace
}  // namespace dm::game::testing
