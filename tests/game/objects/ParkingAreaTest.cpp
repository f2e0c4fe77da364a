// Parking slots under the real physics with the stand-in bus: the four probes, the heading,
// the gear, the line colours, completion and the turntable.
#include <algorithm>

#include "engine/audio/AudioSource.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "game/audio/AudioManager.h"
#include "game/objects/ObjectTestSupport.h"
#include "game/objects/ParkingArea.h"
#include "game/vehicle/GearButton.h"

#include "game/support/RecordingRumble.h"
#include "game/vehicle/Rumble.h"

namespace dm::game::testing {
namespace {

class ParkingAreaTest : public ObjectTest {
 protected:
  void SetUp() override {
    ObjectTest::SetUp();
    root_ = GameObject::Create("GameRoot");
    missions_ = GameObject::Create("MissionObject", root_->transform());
    gear_ = GameObject::Create("btnGear")->AddComponent<GearButton>();
  }

  // Returns null when the prefab is missing or carries no ParkingArea, so callers that go on to
  // use the slot should assert on it first.
  ParkingArea* PlaceSlot(const std::string& name, const glm::vec3& at = glm::vec3(0.0f), float yaw = 0.0f) {
    GameObject* slot = Place("Prefabs/InGame/MissionObject/" + name, at, yaw, missions_->transform());
    return slot != nullptr ? slot->GetComponent<ParkingArea>() : nullptr;
  }

  // A missing child, renderer or material gives an empty name, so a comparison fails with a
  // message instead of crashing the test.
  static std::string LineMaterial(const ParkingArea& slot, const char* child) {
    const Transform* piece = slot.transform()->Find(child);
    const auto* renderer = piece != nullptr ? piece->gameObject()->GetComponent<MeshRenderer>() : nullptr;
    if (renderer == nullptr || !renderer->sharedMaterial()) return "";
    // A parked line beats on its own copy of the parked material.
    std::string name = renderer->sharedMaterial()->name();
    const std::string copy = " (Instance)";
    // The size check comes first because the subtraction is unsigned and would wrap on a short
    // name. "Materials/Line_G (Instance)" has 27 characters and loses 11, leaving
    // "Materials/Line_G".
    if (name.size() > copy.size() && name.compare(name.size() - copy.size(), copy.size(), copy) == 0) {
      name.resize(name.size() - copy.size());
    }
    return name;
  }

  // Looks the material up afresh on each call, since the line may change between the shared
  // material and its own copy from one frame to the next.
  static Color LineColor(const ParkingArea& slot, const char* child) {
    const Transform* piece = slot.transform()->Find(child);
    const auto* renderer = piece != nullptr ? piece->gameObject()->GetComponent<MeshRenderer>() : nullptr;
    return renderer != nullptr && renderer->sharedMaterial() ? renderer->sharedMaterial()->color() : Colors::Clear;
  }

  // Weighted brightness as the eye sees it; the weights add up to 1, so white gives 1 and black 0.
  // Alpha is left out.
  static float Lightness(const Color& c) { return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b; }

  GameObject* root_ = nullptr;
  GameObject* missions_ = nullptr;
  GearButton* gear_ = nullptr;
};

TEST_F(ParkingAreaTest, ThreeProbesInIsNotParkedTheFourthTurnsTheLinesGreen) {
  ParkingArea* slot = PlaceSlot("ParkingArea");
  ASSERT_NE(slot, nullptr);
  // The bus stands 1.5 m too far back: its rear probes lie outside, the front ones inside.
  GameObject* bus = MakeBus({0.0f, 0.0f, -8.5f});
  // Five physics steps, enough for the body to follow its transform and for the triggers to
  // report.
  Run(0.1f);
  EXPECT_EQ(slot->triggerEnterCount, 2);
  Teleport(bus, {0.85f, 0.0f, 0.0f});  // only the front-right probe sticks out
  Run(0.1f);
  EXPECT_EQ(slot->triggerEnterCount, 3);
  EXPECT_FALSE(slot->targetInCollider());
  EXPECT_EQ(LineMaterial(*slot, "light_quad"), "Materials/Line_Y");
  EXPECT_EQ(LineMaterial(*slot, "Line_L"), "Materials/Line_BY");

  Teleport(bus, {0.0f, 0.0f, 0.0f});
  Run(0.1f);
  EXPECT_EQ(slot->triggerEnterCount, 4);
  EXPECT_TRUE(slot->targetInCollider());
  EXPECT_EQ(LineMaterial(*slot, "light_quad"), "Materials/Line_G");
  EXPECT_EQ(LineMaterial(*slot, "Line_L"), "Materials/Line_BG");
  EXPECT_EQ(LineMaterial(*slot, "Direction"), "Materials/Line_BG");

  Teleport(bus, {0.0f, 0.0f, 30.0f});
  Run(0.1f);
  // The bus jumps away without driving out, and the count must still fall back to 0; a missed exit
  // would leave the slot partly filled for the next visit.
  EXPECT_EQ(slot->triggerEnterCount, 0);
  EXPECT_EQ(LineMaterial(*slot, "light_quad"), "Materials/Line_Y");
}

TEST_F(ParkingAreaTest, ParkedLinesBeatInLightnessNotOnlyInHueAndStopWhenTheBusLeaves) {
  ParkingArea* slot = PlaceSlot("ParkingArea");
  ASSERT_NE(slot, nullptr);
  GameObject* bus = MakeBus({0.0f, 0.0f, 0.0f});
  Run(0.1f);
  ASSERT_TRUE(slot->targetInCollider());
  // Over one beat the frame and the side lines swing from dim to bright: a colour-blind
  // player sees the bay flash even though yellow and green look alike to them.
  float darkest = 1.0f, brightest = 0.0f, darkestSide = 1.0f, brightestSide = 0.0f;
  // Samples after every tick for one whole period, so both the dimmest and the brightest moment
  // are caught wherever in the beat the loop starts.
  for (int frame = 0; frame < static_cast<int>(ParkingArea::kPulsePeriod / kStep); ++frame) {
    rt_.Tick(kStep);
    darkest = std::min(darkest, Lightness(LineColor(*slot, "light_quad")));
    brightest = std::max(brightest, Lightness(LineColor(*slot, "light_quad")));
    darkestSide = std::min(darkestSide, Lightness(LineColor(*slot, "Line_L")));
    brightestSide = std::max(brightestSide, Lightness(LineColor(*slot, "Line_L")));
  }
  // A change of hue alone would not pass: pure yellow has a lightness of 0.93 and pure green 0.72,
  // only 0.21 apart.
  EXPECT_GT(brightest - darkest, 0.35f);
  EXPECT_GT(brightestSide - darkestSide, 0.35f);
  EXPECT_EQ(LineMaterial(*slot, "light_quad"), "Materials/Line_G");

  Teleport(bus, {0.0f, 0.0f, 30.0f});
  Run(0.1f);
  // Two readings 0.2 s apart must match, which shows that the beat has stopped as well as the
  // colour having gone back.
  const float steady = Lightness(LineColor(*slot, "light_quad"));
  Run(0.2f);
  EXPECT_EQ(LineMaterial(*slot, "light_quad"), "Materials/Line_Y");
  EXPECT_FLOAT_EQ(Lightness(LineColor(*slot, "light_quad")), steady);
}

TEST_F(ParkingAreaTest, ReversedInIsNotParkedInADirectedSlotButIsInAnUndirectedOne) {
  ParkingArea* directed = PlaceSlot("ParkingArea");
  ParkingArea* free = PlaceSlot("ParkingAreaFree", {20.0f, 0.0f, 0.0f});
  ASSERT_NE(directed, nullptr);
  ASSERT_NE(free, nullptr);
  GameObject* bus = MakeBus({0.0f, 0.0f, 0.0f}, 180.0f);
  Run(0.1f);
  // All four probes are inside, so only the heading can be what keeps this slot from being parked.
  EXPECT_EQ(directed->triggerEnterCount, 4);
  EXPECT_FALSE(directed->targetInCollider());
  EXPECT_EQ(LineMaterial(*directed, "light_quad"), "Materials/Line_Y");

  EXPECT_FALSE(free->transform()->Find("Direction")->gameObject()->activeSelf());
  EXPECT_TRUE(directed->transform()->Find("Direction")->gameObject()->activeSelf());
  // The slots stand 20 m apart, so the bus leaves the first one completely and keeps its reversed
  // heading in the second.
  Teleport(bus, {20.0f, 0.0f, 0.0f}, 180.0f);
  Run(0.1f);
  EXPECT_TRUE(free->targetInCollider());
}

TEST_F(ParkingAreaTest, HeadingMustBeWithinNinetyDegreesOfTheSlot) {
  ParkingArea* slot = PlaceSlot("ParkingArea", glm::vec3(0.0f), 30.0f);
  // Far from the slot, so no probe touches it and changes the count that is set by hand below.
  GameObject* bus = MakeBus({50.0f, 0.0f, 0.0f});
  Run(0.02f);
  slot->triggerEnterCount = 4;  // presence is settled; only the heading varies
  // The slot faces 30 degrees. 119 is 89 away and passes; 120 is exactly 90 away and fails, so the
  // limit itself is outside. 301 is 271 away as plain numbers but only 89 the short way round, so
  // it must pass.
  const struct {
    float busYaw;
    bool parked;
  } cases[] = {{30.0f, true}, {119.0f, true}, {120.0f, false}, {210.0f, false}, {300.0f, false}, {301.0f, true}};
  for (const auto& c : cases) {
    // No frame runs between the cases: targetInCollider has to work from the bus's present
    // heading, not from a result kept since the last step.
    bus->transform()->SetEulerAngles(glm::vec3(0.0f, c.busYaw, 0.0f));
    EXPECT_EQ(slot->targetInCollider(), c.parked) << "bus yaw " << c.busYaw;
  }
}

TEST_F(ParkingAreaTest, GearThreeWhileParkedCompletesTheSlotInThatFrame) {
  ParkingArea* slot = PlaceSlot("ParkingArea");
  // A second slot stays behind, so the test can tell that only the parked one leaves the group.
  PlaceSlot("ParkingAreaFree", {30.0f, 0.0f, 0.0f});
  MakeBus({0.0f, 0.0f, 0.0f});
  Run(0.2f);
  ASSERT_TRUE(slot->targetInCollider());
  EXPECT_EQ(missions_->transform()->childCount(), 2);  // gear 0: nothing happens

  // The reference turns empty when the object is destroyed, while the plain slot pointer would
  // dangle and must not be used after the completing tick.
  Ref<GameObject> slotObject(slot->gameObject());
  RecordingRumble rumble;
  rt_.Tick(kStep);  // the controller arrives
  ASSERT_TRUE(rumble.shakes.empty());
  gear_->SelectGear(3);
  rt_.Tick(kStep);
  ASSERT_EQ(rumble.shakes.size(), 1u) << "parked: one soft shake";
  EXPECT_LT(rumble.shakes[0].low, kCrashRumble.low);
  // Out of the mission group at once, into the group's parent, and gone by the frame's end.
  EXPECT_EQ(missions_->transform()->childCount(), 1);
  EXPECT_FALSE(slotObject);
  EXPECT_EQ(missions_->transform()->GetChild(0)->gameObject()->name(), "ParkingAreaFree");
}

TEST_F(ParkingAreaTest, GearThreeWithTheBusOutsideDoesNothing) {
  ParkingArea* slot = PlaceSlot("ParkingArea");
  // Half a metre further back than the spot where just two probes count, so four cannot be
  // reached.
  MakeBus({0.0f, 0.0f, -9.0f});
  gear_->SelectGear(3);
  Run(0.5f);
  EXPECT_FALSE(slot->IsDestroyed());
  EXPECT_EQ(missions_->transform()->childCount(), 1);
}

TEST_F(ParkingAreaTest, TurntableTurnsTheBusTenDegreesPerSecondAndNeverCompletes) {
  // Placed away from the origin on purpose: a 20 degree turn about the world's origin would carry
  // the bus from (5, 5) to about (6.4, 3.0), which the position checks below would catch.
  ParkingArea* table = PlaceSlot("ParkingAreaTurn", {5.0f, 0.0f, 5.0f});
  ASSERT_NE(table, nullptr);
  GameObject* bus = MakeBus({5.0f, 0.0f, 5.0f});
  Run(0.1f);
  ASSERT_TRUE(table->targetInCollider());
  const std::string lights = LineMaterial(*table, "light_quad");

  gear_->SelectGear(3);
  Run(2.0f);
  // Ten degrees per second for 2 s. One step turns 0.2 degrees, so the tolerance allows for a
  // start or stop two steps off.
  EXPECT_NEAR(bus->transform()->eulerAngles().y, 20.0f, 0.5f);
  EXPECT_NEAR(table->transform()->eulerAngles().y, 20.0f, 0.5f);
  // The axis runs through the turntable's own position, so the bus stays on it.
  EXPECT_NEAR(bus->transform()->position().x, 5.0f, 0.05f);
  EXPECT_NEAR(bus->transform()->position().z, 5.0f, 0.05f);
  // Parked in gear 3 is just what completes an ordinary slot, so the turntable must be exempt from
  // that rule.
  EXPECT_FALSE(table->IsDestroyed());
  EXPECT_EQ(missions_->transform()->childCount(), 1);
  EXPECT_EQ(LineMaterial(*table, "light_quad"), lights);  // never recoloured

  // The turning sound plays on one source at a time.
  const auto turnClip = AudioManager::Instance()->LoadClip("Sounds/SFX/Sn4");
  ASSERT_NE(turnClip, nullptr);
  // After some 100 turning frames, a sound started anew on each of them would be heard from
  // several sources at once.
  int playing = 0;
  for (const AudioSource* source : AudioManager::Instance()->sfxSources()) {
    if (source->isPlaying() && source->clip == turnClip) ++playing;
  }
  EXPECT_EQ(playing, 1);

  gear_->SelectGear(0);
  Run(1.0f);
  // Another second in gear 3 would have brought it to 30 degrees; out of gear the bus keeps the
  // heading it had.
  EXPECT_NEAR(bus->transform()->eulerAngles().y, 20.0f, 0.5f);
}

}  // namespace
}  // namespace dm::game::testing
