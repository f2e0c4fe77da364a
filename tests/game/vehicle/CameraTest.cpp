// Camera types and orbit angles, the follower, and where the bus puts its mirror cameras
// and body probes for each model.
#include <algorithm>
#include <cmath>

#include "VehicleFixture.h"
#include "engine/json/JsonUtility.h"
#include "game/progress/HardWareInfo.h"
#include "game/stage/MetaInfo.h"

namespace dm::game::testing {
namespace {

// Drives the camera control through touches, gear changes and button presses, then compares the
// target's local position with points worked out by hand or read from MetaInfo. The data runs one
// way: saved settings and input set the camera type and angles, these place the target, and the
// follower moves the real camera towards it. A test that wants a particular view must write the
// saved settings before it calls BuildStage, because the control takes its type and angles from
// them while the stage is built.
class BusCameraTest : public BusStageTest {
 protected:
  glm::vec3 Target() const { return cameraControl->target()->transform()->localPosition(); }
  // Turns a distance and two angles in radians into an offset from the bus: yRot is the elevation,
  // xRot the heading about the vertical. With d = 25, yRot at 60 degrees and xRot at -90 degrees
  // this gives (0, 21.65, -12.5), the default view.
  static glm::vec3 Orbit(float d, float yRot, float xRot) {
    return {d * std::cos(yRot) * std::cos(xRot), d * std::sin(yRot), d * std::cos(yRot) * std::sin(xRot)};
  }
  // Compares axis by axis, so a failure names the component that is off. The tolerance applies to
  // each axis alone, not to the distance between the points.
  static void ExpectNear(const glm::vec3& a, const glm::vec3& b, float eps = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
  }
};

// Type 1 orbits at 25 units, and reverse adds 5. The length of the target's offset is checked
// along with the distance field, which shows that the target really moved.
TEST_F(BusCameraTest, DefaultViewSitsBehindAndAboveAndPullsBackInReverse) {
  BuildStage();
  EXPECT_EQ(cameraControl->GetCameraType(), 1);
  ExpectNear(Target(), {0.0f, 21.650635f, -12.5f});
  // The target looks at the bus.
  const Transform* t = cameraControl->target()->transform();
  const glm::vec3 toBus = glm::normalize(bus_->transform()->position() - t->position());
  // The dot product of two unit vectors is the cosine of the angle between them, so 0.9999 allows
  // an error of about 0.8 degrees.
  EXPECT_GT(glm::dot(t->forward(), toBus), 0.9999f);

  TapGear(2);
  EXPECT_FLOAT_EQ(cameraControl->distance, 30.0f);
  EXPECT_NEAR(glm::length(Target()), 30.0f, 1e-3f);
  TapGear(0);
  EXPECT_NEAR(glm::length(Target()), 25.0f, 1e-3f);
}

// Follows one set of angles from the saved settings into the view, through a drag, and back to
// memory and disk.
TEST_F(BusCameraTest, SavedTypeAndAnglesAreUsedAndWrittenBack) {
  HardWareInfo& info = MainManager::Instance()->GetHardWareInfo();
  info.cameraType = 0;
  info.cameraYRot = 0.5f;
  info.cameraXRot = 1.0f;
  BuildStage();
  EXPECT_EQ(cameraControl->GetCameraType(), 0);
  ExpectNear(Target(), Orbit(20.0f, 0.5f, 1.0f));

  // A drag upward lowers the camera at 1/1000 rad per pixel, to the right swings it at
  // 1/500; past the limit the elevation stops at 15 degrees.
  const glm::vec2 at(300.0f, 400.0f);
  Down(7, at);
  Move(7, at + glm::vec2(50.0f, 100.0f));
  EXPECT_TRUE(follower->isImmidiatly()) << "the camera sticks to the target while dragging";
  // 100 pixels up take 100/1000 from 0.5, and 50 pixels to the right take 50/500 from 1.0.
  EXPECT_NEAR(cameraControl->yRot, 0.4f, 1e-4f);
  EXPECT_NEAR(cameraControl->xRot, 0.9f, 1e-4f);
  // The x offset is still 50, so the heading stays at 0.9 while another 900 pixels up would take
  // the elevation to -0.5 without the limit.
  Move(7, at + glm::vec2(50.0f, 1000.0f));
  EXPECT_FLOAT_EQ(cameraControl->yRot, CameraControlButton::kMinYRot);
  Up(7, at + glm::vec2(50.0f, 1000.0f));
  EXPECT_FALSE(follower->isImmidiatly());
  ExpectNear(Target(), Orbit(20.0f, CameraControlButton::kMinYRot, 0.9f));

  // Leaving the game keeps the view for the next one.
  DestroyImmediate(uiRoot);
  // A copy taken after the view is destroyed, since destroying it is what writes the angles back.
  const HardWareInfo saved = MainManager::Instance()->GetHardWareInfo();
  EXPECT_EQ(saved.cameraType, 0);
  EXPECT_FLOAT_EQ(saved.cameraYRot, CameraControlButton::kMinYRot);
  EXPECT_NEAR(saved.cameraXRot, 0.9f, 1e-4f);
  EXPECT_NE(ReadData("/Json/hardwareInfo.json").find("\"cameraType\":0"), std::string::npos)
      << ReadData("/Json/hardwareInfo.json");
}

// Starting from type 0, press n must give type n % 5, so the fifth press returns to 0. Only type
// 3, the cockpit, snaps the camera to its target.
TEST_F(BusCameraTest, CameraButtonCyclesTypesAndTheCockpitSeatsTheCameraAtTheDriver) {
  MainManager::Instance()->GetHardWareInfo().cameraType = 0;
  BuildStage(11);
  TapGear(1);  // standing: the follower runs before the step that moves the bus
  // Indexed by camera type. The cockpit has distance 0 because its target takes a fixed seat
  // position instead of an orbit.
  const float distances[] = {20.0f, 25.0f, 30.0f, 0.0f, 28.0f};
  for (int press = 1; press <= 5; ++press) {
    cameraControl->ChangeCameraStatus();
    const int type = press % 5;
    EXPECT_EQ(cameraControl->GetCameraType(), type);
    EXPECT_EQ(follower->isImmidiatly(), type == 3);
    EXPECT_FLOAT_EQ(cameraControl->distance, distances[type]);
    if (type == 3) {
      // Entry 6 of a bus's row is the driver's seat; entries 0 to 5 belong to the three mirror
      // cameras.
      ExpectNear(Target(), MetaInfo::playerCarCameraList[11][6]);
      ExpectNear(cameraControl->target()->transform()->localEulerAngles(), {15.0f, 0.0f, 0.0f});
      // Dragging in the cockpit does nothing; the camera is on the seat after one step.
      const glm::vec3 seat = Target();
      Down(7, {300.0f, 400.0f});
      Move(7, {500.0f, 600.0f});
      Up(7, {500.0f, 600.0f});
      ExpectNear(Target(), seat);
      ExpectNear(follower->transform()->position(), cameraControl->target()->transform()->position(), 0.01f);
    }
  }
  EXPECT_EQ(cameraControl->GetCameraType(), 0) << "five presses come back round";
}

TEST_F(BusCameraTest, TopDownViewLooksStraightDownWithTheBusFrontUpAndKeepsTheOrbitAngles) {
  HardWareInfo& info = MainManager::Instance()->GetHardWareInfo();
  info.cameraType = CameraControlButton::kTopDownType;
  info.cameraYRot = 0.7f;
  BuildStage();
  ASSERT_EQ(cameraControl->GetCameraType(), CameraControlButton::kTopDownType) << "a stored top-down view is kept";
  // The view stands 28 units up and is shifted along the bus's z axis by the lead, towards the
  // front while driving forward.
  ExpectNear(Target(), {0.0f, 28.0f, CameraControlButton::kTopDownLead});
  const Transform* t = cameraControl->target()->transform();
  // The bus sits on its springs, a hair off level.
  ExpectNear(t->forward(), {0.0f, -1.0f, 0.0f}, 0.01f);
  // Looking straight down leaves the roll open, so the up vector is checked too: the bus's front
  // must point to the top of the screen.
  ExpectNear(t->up(), bus_->transform()->forward(), 0.01f);
  EXPECT_FALSE(follower->isImmidiatly()) << "the camera eases into the view";

  TapGear(2);
  // Reverse raises the view by 4 and flips the sign of the lead, showing more of the road behind
  // the bus.
  ExpectNear(Target(), {0.0f, 32.0f, -CameraControlButton::kTopDownLead});
  // A drag does not tip the view; the orbit angles wait for the orbit views.
  Down(7, {300.0f, 400.0f});
  Move(7, {500.0f, 600.0f});
  Up(7, {500.0f, 600.0f});
  ExpectNear(Target(), {0.0f, 32.0f, -CameraControlButton::kTopDownLead});
  EXPECT_FLOAT_EQ(cameraControl->yRot, 0.7f);
  cameraControl->ChangeCameraStatus();
  EXPECT_EQ(cameraControl->GetCameraType(), 0);
  // Gear 2 is still selected, so type 0 orbits at 20 + 5 = 25. The elevation is the 0.7 set before
  // the stage was built, untouched by the top-down drag.
  ExpectNear(Target(), Orbit(25.0f, 0.7f, cameraControl->xRot));
}

TEST_F(BusCameraTest, ANewCameraIsSavedAtOnceWithoutWaitingForTheEndOfTheGame) {
  MainManager::Instance()->GetHardWareInfo().cameraType = 0;
  BuildStage();
  cameraControl->ChangeCameraStatus();
  // The game may be quit right now, with the in-game view never destroyed in order.
  EXPECT_NE(ReadData("/Json/hardwareInfo.json").find("\"cameraType\":1"), std::string::npos)
      << ReadData("/Json/hardwareInfo.json");
  const glm::vec2 at(300.0f, 400.0f);
  Down(7, at);
  Move(7, at + glm::vec2(0.0f, 100.0f));
  Up(7, at + glm::vec2(0.0f, 100.0f));
  // Parsed into a fresh object, so the angle compared below comes from the file and not from the
  // settings held in memory.
  HardWareInfo onDisk;
  ASSERT_TRUE(JsonUtility::FromJson(ReadData("/Json/hardwareInfo.json"), onDisk));
  EXPECT_FLOAT_EQ(onDisk.cameraYRot, cameraControl->yRot);
}

// The camera is moved 10 units aside to open a gap large enough to measure, then a single step
// must cover a tenth of what lies between it and the target.
TEST_F(BusCameraTest, FollowerClosesATenthOfTheGapPerStep) {
  BuildStage();
  Transform* camera = follower->transform();
  camera->SetPosition(camera->position() + glm::vec3(10.0f, 0.0f, 0.0f));
  const glm::vec3 from = camera->position();
  TapGear(1);  // stand still so the target stays put
  Frames(30);
  // Put back to the displaced position, because 30 steps of easing would have left only about 4
  // percent of the gap (0.9 to the power 30).
  camera->SetPosition(from);
  const glm::vec3 target = cameraControl->target()->transform()->position();
  Frames(1);
  ExpectNear(camera->position(), from + (target - from) * 0.1f, 0.02f);
}

// Starts at type 2, so one press reaches the cockpit and a second leaves it. The bus is hidden
// through the Player bit of the camera's culling mask.
TEST_F(BusCameraTest, FromTheDriversSeatTheMainCameraLeavesOutTheBusItsMirrorsStillShowIt) {
  MainManager::Instance()->GetHardWareInfo().cameraType = 2;
  BuildStage();
  const auto* camera = follower->GetComponent<Camera>();
  const std::uint32_t ownBus = Layers::GetMask({"Player"});
  // Checked before the switch as well, so that the zero found in the cockpit is known to come from
  // the change of view.
  EXPECT_NE(camera->cullingMask & ownBus, 0u);
  cameraControl->ChangeCameraStatus();  // the cockpit
  ASSERT_EQ(cameraControl->GetCameraType(), CameraControlButton::kCockpitType);
  EXPECT_EQ(camera->cullingMask & ownBus, 0u);
  const Transform* back = bus_->transform()->FindDeep("BackCamera");
  ASSERT_NE(back, nullptr);
  // The mirror camera has a mask of its own, which must keep the bit while the main camera drops
  // it.
  EXPECT_NE(back->gameObject()->GetComponent<Camera>()->cullingMask & ownBus, 0u);
  cameraControl->ChangeCameraStatus();  // top-down
  EXPECT_NE(camera->cullingMask & ownBus, 0u);
}

// Measures the angle between the settled view and the shaken one on every frame, then checks how
// long the jolt lasts, how far it turns the view and whether the view returns.
TEST_F(BusCameraTest, ACrashJoltTurnsTheViewALittleInEveryCameraTypeAndLeavesNoDrift) {
  BuildStage();
  TapGear(1);  // stand still so the view settles
  for (int type : {1, 3, CameraControlButton::kTopDownType}) {  // eased orbit, snapped seat, eased top-down
    while (cameraControl->GetCameraType() != type) cameraControl->ChangeCameraStatus();
    // Five seconds at 0.02 s a frame, enough for an eased view to come to rest before it is taken
    // as the reference.
    Frames(250);
    const glm::quat settled = follower->transform()->rotation();
    follower->Shake(1.0f);
    float largest = 0.0f;
    int frames = 0;
    // The cap of 100 frames ends the loop if the shake does not stop, so the test fails on its
    // duration instead of hanging.
    while (follower->isShaking() && frames < 100) {
      Frames(1);
      ++frames;
      // A quaternion and its negative are the same rotation, hence the absolute value. Rounding
      // can lift the dot product just above 1, where acos would return NaN, hence the limit.
      const float dot = std::min(1.0f, std::abs(glm::dot(follower->transform()->rotation(), settled)));
      largest = std::max(largest, glm::degrees(2.0f * std::acos(dot)));
    }
    EXPECT_LE(frames * 0.02f, CameraShake::kSeconds + 0.04f) << "type " << type;
    EXPECT_GT(largest, 0.5f) << "type " << type;
    EXPECT_LT(largest, 2.5f) << "type " << type;
    Frames(3);
    const float dot = std::min(1.0f, std::abs(glm::dot(follower->transform()->rotation(), settled)));
    // The largest float below 1 already reads as about 0.04 degrees here, so this passes only when
    // the dot product rounds to 1.
    EXPECT_LT(glm::degrees(2.0f * std::acos(dot)), 0.01f) << "type " << type << ": the view is back where it was";
  }
}

// Compares the placed transforms with the MetaInfo rows for four bus models. The stages are built
// without controls, which this placement does not need.
TEST_F(BusCameraTest, MirrorCamerasAndBodyProbesArePlacedForTheBus) {
  for (int bus : {0, 11, 13, 15}) {
    SCOPED_TRACE("bus " + std::to_string(bus));
    BuildStage(bus, false);
    Transform* container = controller->bodyContainer()->transform();
    const auto& row = MetaInfo::playerCarCameraList[static_cast<size_t>(bus)];
    const char* mirrors[] = {"CameraRoot/LeftCamera", "CameraRoot/RightCamera", "CameraRoot/BackCamera"};
    for (int k = 0; k < 3; ++k) {
      Transform* mirror = container->Find(mirrors[k]);
      ASSERT_NE(mirror, nullptr);
      // A row alternates position and angles: the back camera, k = 2, uses entries 4 and 5.
      ExpectNear(mirror->localPosition(), row[static_cast<size_t>(2 * k)]);
      ExpectNear(mirror->localEulerAngles(), row[static_cast<size_t>(2 * k + 1)], 1e-2f);
    }
    Transform* probes = container->Find("Car_Collider");
    ASSERT_EQ(probes->childCount(), 4);
    for (int k = 0; k < 4; ++k) {
      ExpectNear(probes->GetChild(k)->localPosition(), MetaInfo::playerCarAreaList[static_cast<size_t>(bus)][static_cast<size_t>(k)]);
    }
    EXPECT_EQ(controller->carModel()->name(), MetaInfo::playerCarList[static_cast<size_t>(bus)]);
    // The stage and its camera are removed before the next pass builds its own.
    DestroyImmediate(gameRoot);
    DestroyImmediate(follower->gameObject());
  }
}

}  // namespace
}  // namespace dm::game::testing
