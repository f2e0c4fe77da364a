// The static objects that react to the bus: gates, arrow chains, crossings, knocked-away
// obstacles, billboards and the mission marker's particle generator.
#include <filesystem>
#include <fstream>
#include <set>
#include <utility>

#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "game/audio/AudioManager.h"
#include "game/objects/Animator.h"
#include "game/objects/BillboardObject.h"
#include "game/objects/HitObject.h"
#include "game/objects/ObjectTestSupport.h"
#include "game/objects/ParticleGenerator.h"
#include "game/ui/UIManager.h"

namespace dm::game::testing {
namespace {

// Drives a test bus or a plain box into objects that react to contact, and checks what they
// change: animator flags, layers, parents, sounds and their own removal. Missions hang under
// GameRoot/MissionObject, so a completed one shows as a missing child there. Objects that may
// vanish during a test are held by Ref, which reads false once its object is destroyed. The
// particle generator tests use no bus; they steer the emission through the view on top or the
// position of the holder.
class TriggerObjectsTest : public ObjectTest {
 protected:
  void SetUp() override {
    ObjectTest::SetUp();
    root_ = GameObject::Create("GameRoot");
    missions_ = GameObject::Create("MissionObject", root_->transform());
  }
  GameObject* root_ = nullptr;
  GameObject* missions_ = nullptr;
};

TEST_F(TriggerObjectsTest, GateOpensWhileTheBusIsInsideWithTheMotorSoundAndCloses) {
  GameObject* gate = Place("Prefabs/InGame/Object/Gate", {0.0f, 0.0f, 0.0f});
  Transform* arm = gate->transform()->Find("GateArm");
  ASSERT_NE(arm, nullptr);
  auto* animator = arm->gameObject()->GetComponent<Animator>();
  // Starts well outside the gate's volume, so the closed state is checked before anything has
  // triggered it.
  GameObject* bus = MakeBus({3.5f, 0.0f, -30.0f});
  Run(0.5f);
  EXPECT_FALSE(animator->GetBool("isOpen"));
  EXPECT_NEAR(arm->localEulerAngles().z, 0.0f, 0.01f);

  Teleport(bus, {3.5f, 0.0f, -11.0f});  // its nose inside the gate's volume, clear of the arm
  Run(2.0f);
  EXPECT_TRUE(animator->GetBool("isOpen"));
  const float raised = arm->localEulerAngles().z;
  // The arm swings to negative z angles, which are read back in 0 to 360: a swing of -80 reads as
  // 280. The two bounds therefore mean raised, but by less than 90 degrees.
  EXPECT_GT(raised, 270.0f);
  EXPECT_LT(raised, 360.0f);
  EXPECT_TRUE(AudioManager::Instance()->IsPlayingSFX("Sounds/SFX/Sn4"));

  Teleport(bus, {3.5f, 0.0f, -40.0f});
  Run(2.5f);
  EXPECT_FALSE(animator->GetBool("isOpen"));
  EXPECT_EQ(animator->currentState(), "Closed");
  const float z = arm->localEulerAngles().z;
  // A closed arm may rest a hair below zero, and -0.005 reads as 359.995, so both ends of the
  // range count as closed.
  EXPECT_TRUE(z < 0.01f || z > 359.99f) << z;
}

TEST_F(TriggerObjectsTest, GateWithoutAnArmOnHitObjectNeverPlaysTheMotorSound) {
  GameObject* gate = Place("Prefabs/InGame/Object/Gate", {0.0f, 0.0f, 0.0f});
  // Takes the bar off its layer and leaves the rest of the gate as it was; the arm must still
  // rise, only without the sound.
  gate->transform()->Find("GateArm/Bar")->gameObject()->SetLayer(0);
  MakeBus({3.5f, 0.0f, -11.0f});
  // Checked after each of the 100 steps (2 s), since a sound that starts and ends in between would
  // escape a single check at the end.
  for (int i = 0; i < 100; ++i) {
    rt_.Tick(kStep);
    ASSERT_FALSE(AudioManager::Instance()->IsPlayingSFX("Sounds/SFX/Sn4")) << "frame " << i;
  }
  EXPECT_GT(gate->transform()->Find("GateArm")->localEulerAngles().z, 270.0f);
}

// A chain as the stage builder leaves it: each arrow holds the next, inactive, and the
// chain head hangs under the mission that follows it.
TEST_F(TriggerObjectsTest, ArrowsRevealTheNextOfTheChainInOrder) {
  GameObject* mission = Place("Prefabs/InGame/MissionObject/Crossing", {0.0f, 0.0f, 100.0f}, 0.0f, missions_->transform());
  std::vector<Ref<GameObject>> arrows;
  Transform* holder = mission->transform();
  for (int i = 0; i < 3; ++i) {
    GameObject* arrow = Place("Prefabs/InGame/MissionObject/ArrowMObject", {0.0f, 0.0f, 0.0f});
    arrow->SetName(i == 0 ? "ArrowMObject" : "ArrowMObject (" + std::to_string(i) + ")");
    arrow->transform()->SetPosition({0.0f, 0.0f, 20.0f + 20.0f * static_cast<float>(i)});
    // The arrow gets its world position before it is parented and has to keep it: the bus is sent
    // to z = 20, 40 and 60 although the mission above the chain stands at z = 100.
    arrow->transform()->SetParent(holder);
    if (i > 0) arrow->SetActive(false);
    holder = arrow->transform();
    arrows.emplace_back(arrow);
  }
  GameObject* bus = MakeBus({0.0f, 0.0f, -30.0f});
  Run(0.1f);

  for (int i = 0; i < 3; ++i) {
    Teleport(bus, {0.0f, 0.0f, 20.0f + 20.0f * static_cast<float>(i)});
    Run(0.1f);
    EXPECT_FALSE(arrows[static_cast<size_t>(i)]) << "arrow " << i << " is passed and gone";
    if (i < 2) {
      GameObject* next = arrows[static_cast<size_t>(i + 1)].get();
      ASSERT_NE(next, nullptr);
      EXPECT_TRUE(next->activeSelf());
      // The next arrow is a child of the one just passed, so it has to move up to the mission
      // before that one is destroyed, or it would go with it. The move must not shift it in the
      // world either, as the next check shows.
      EXPECT_EQ(next->transform()->parent(), mission->transform());
      EXPECT_NEAR(next->transform()->position().z, 40.0f + 20.0f * static_cast<float>(i), 0.01f);
    }
  }
  // Arrows leave the missions alone.
  EXPECT_EQ(missions_->transform()->childCount(), 1);
}

TEST_F(TriggerObjectsTest, CrossingCompletesItsMissionAtTheFirstTouchWhateverTheHeading) {
  GameObject* crossing = Place("Prefabs/InGame/MissionObject/Crossing", {0.0f, 0.0f, 0.0f}, 0.0f, missions_->transform());
  // A second mission out of the bus's reach shows that only the touched one is removed.
  Place("Prefabs/InGame/MissionObject/ParkingArea", {0.0f, 0.0f, 50.0f}, 0.0f, missions_->transform());
  Ref<GameObject> mission(crossing);
  GameObject* bus = MakeBus({0.0f, 0.0f, -20.0f}, 137.0f);
  Run(0.1f);
  Teleport(bus, {2.0f, 0.0f, 0.0f}, 137.0f);
  rt_.Tick(kStep);
  EXPECT_FALSE(mission);
  ASSERT_EQ(missions_->transform()->childCount(), 1);
  EXPECT_EQ(missions_->transform()->GetChild(0)->gameObject()->name(), "ParkingArea");
}

TEST_F(TriggerObjectsTest, KnockedObstacleFliesOffAndTheBusTouchesItOnce) {
  GameObject* cone = Place("Prefabs/InGame/Object/Cone", {0.0f, 0.0f, 8.0f});
  Ref<GameObject> coneRef(cone);
  GameObject* bus = MakeBus({0.0f, 0.0f, -2.0f});
  auto* body = bus->GetComponent<Rigidbody>();
  auto* contacts = bus->GetComponent<ContactCounter>();
  const int knocked = Layers::NameToLayer("HitEndObject");
  // The condition also drives: it renews the speed each time it is asked, until the cone changes
  // layer. The bus has at most 10 units to go, under 1.7 s at 6 units per second, so the 2 s limit
  // is enough.
  ASSERT_TRUE(rt_.RunUntil([&] {
    body->SetVelocity({0.0f, 0.0f, 6.0f});
    return cone->layer() == knocked;
  }, 2.0f, kStep));
  for (int i = 0; i < 30; ++i) {  // the bus drives on through where it stood
    body->SetVelocity({0.0f, 0.0f, 6.0f});
    rt_.Tick(kStep);
  }
  EXPECT_EQ(contacts->enters, 1);
  EXPECT_EQ(contacts->lastOther, "Cone");
  ASSERT_TRUE(coneRef);
  EXPECT_EQ(cone->layer(), Layers::NameToLayer("HitEndObject"));
  auto* coneBody = cone->GetComponent<Rigidbody>();
  EXPECT_TRUE(coneBody->useGravity());
  EXPECT_GT(coneBody->velocity().z, 6.0f);  // pushed off ahead of the bus
  // The 30 steps above already used 0.6 s since the hit. This brings the time to 1.9 s, with the
  // cone still there, and the next 0.2 s to 2.1 s, past its removal.
  Run(1.3f);
  EXPECT_TRUE(coneRef);
  Run(0.2f);
  EXPECT_FALSE(coneRef);  // 2 s after the hit
  EXPECT_EQ(contacts->enters, 1);
}

TEST_F(TriggerObjectsTest, ObstacleIgnoresEverythingButTheBus) {
  GameObject* cone = Place("Prefabs/InGame/Object/Cone", {0.0f, 0.0f, 0.0f});
  GameObject* box = GameObject::Create("Crate");
  box->transform()->SetPosition({0.0f, 0.5f, -3.0f});
  // Without gravity the box keeps its height of 0.5 while it is pushed at 4 units per second; 50
  // steps would take it from z = -3 to 1, through the cone's place.
  box->AddComponent<Rigidbody>()->SetUseGravity(false);
  box->AddComponent<BoxCollider>();
  for (int i = 0; i < 50; ++i) {
    box->GetComponent<Rigidbody>()->SetVelocity({0.0f, 0.0f, 4.0f});
    rt_.Tick(kStep);
  }
  // Layer and gravity are what a hit by the bus changes, so both must still have their starting
  // values.
  EXPECT_EQ(cone->layer(), 0);
  EXPECT_FALSE(cone->GetComponent<Rigidbody>()->useGravity());
}

TEST_F(TriggerObjectsTest, BillboardShowsOnlyThePicturesOfItsAtlas) {
  std::set<std::pair<float, float>> offsets;
  // The atlas has 3 x 2 = 6 pictures and the sets must match exactly, so each has to turn up at
  // least once. If the picks are even, 60 boards miss a given picture with a chance of (5/6)^60,
  // about 1 in 56,000.
  for (int i = 0; i < 60; ++i) {
    GameObject* board = Place("Prefabs/InGame/Object/Billboard", {10.0f * static_cast<float>(i), 0.0f, 0.0f});
    rt_.Tick(kStep);
    auto* renderer = board->transform()->Find("Board")->gameObject()->GetComponent<MeshRenderer>();
    ASSERT_NE(renderer, nullptr);
    const glm::vec2 offset = renderer->material()->mainTextureOffset();
    offsets.insert({offset.x, offset.y});
  }
  std::set<std::pair<float, float>> atlas;
  for (int a = 0; a < 3; ++a) {
    for (int b = 0; b < 2; ++b) atlas.insert({BillboardObject::AtlasOffset(a, b).x, BillboardObject::AtlasOffset(a, b).y});
  }
  EXPECT_EQ(offsets, atlas);
}

// One bare view class serves both prefabs below, so the two views differ by name and not by type.
class MarkerView : public ViewBase {
  DM_COMPONENT(MarkerView)
 public:
  static const char* GetViewName() { return "MarkerView"; }
};

TEST_F(TriggerObjectsTest, ParticleGeneratorEmitsAgainOnlyWhileItsViewIsOnTop) {
  ComponentRegistry::Register<MarkerView>();
  const std::filesystem::path dir = dataDir_ / "assets" / "UI";
  std::filesystem::create_directories(dir);
  std::ofstream(dir / "MarkerView.prefab") << R"({"name":"MarkerView","components":[{"type":"MarkerView"}]})";
  std::ofstream(dir / "OtherView.prefab") << R"({"name":"OtherView","components":[{"type":"MarkerView"}]})";
  Resources::AddRoot((dataDir_ / "assets").string());
  Resources::Refresh();
  ViewBase* view = UIManager::Instance()->Show("MarkerView");
  ASSERT_NE(view, nullptr);

  GameObject* mission = GameObject::Create("Mission");
  ParticleGenerator* generator = UIManager::Instance()->SetParticleGenerator(mission->transform(), "Particle_Point", view);
  ASSERT_NE(generator, nullptr);
  EXPECT_EQ(generator->transform()->localPosition(), glm::vec3(0.0f, 0.0f, -50.0f));
  EXPECT_EQ(generator->particlePath(), "Prefabs/Particle/Particle_Point");
  rt_.Tick(kStep);
  ASSERT_EQ(generator->transform()->childCount(), 1);
  // Held by Ref because the child count alone cannot tell a replaced effect from one that never
  // ended: it is 1 both before and after.
  Ref<GameObject> first(generator->transform()->GetChild(0)->gameObject());
  Run(3.0f);  // the effect removed itself and a new one took its place
  EXPECT_FALSE(first);
  EXPECT_EQ(generator->transform()->childCount(), 1);

  // Another view on top: the current effect plays out and none follows.
  UIManager::Instance()->Show("OtherView");
  Run(3.0f);
  EXPECT_EQ(generator->transform()->childCount(), 0);
  UIManager::Instance()->Hide("OtherView", false);
  rt_.Tick(kStep);
  EXPECT_EQ(generator->transform()->childCount(), 1);
}

TEST_F(TriggerObjectsTest, ParticleGeneratorWithAnAreaEmitsOnlyInsideIt) {
  ComponentRegistry::Register<MarkerView>();
  const std::filesystem::path dir = dataDir_ / "assets" / "UI";
  std::filesystem::create_directories(dir);
  std::ofstream(dir / "MarkerView.prefab") << R"({"name":"MarkerView","components":[{"type":"MarkerView"}]})";
  Resources::AddRoot((dataDir_ / "assets").string());
  Resources::Refresh();
  ViewBase* view = UIManager::Instance()->Show("MarkerView");
  GameObject* holder = GameObject::Create("Holder");
  ParticleGenerator* generator =
      UIManager::Instance()->SetParticleGenerator(holder->transform(), "Particle_Point", view, Rect{0, 0, 100, 100});
  // Moved before the first tick, so nothing can be emitted from the holder's starting point at the
  // area's corner. At 500, 500 it is far outside the 100 by 100 area; 50, 50 below is its middle.
  holder->transform()->SetPosition({500.0f, 500.0f, 50.0f});
  rt_.Tick(kStep);
  EXPECT_EQ(generator->transform()->childCount(), 0);
  holder->transform()->SetPosition({50.0f, 50.0f, 50.0f});
  rt_.Tick(kStep);
  EXPECT_EQ(generator->transform()->childCount(), 1);
}

}  // namespace
}  // namespace dm::game::testing
