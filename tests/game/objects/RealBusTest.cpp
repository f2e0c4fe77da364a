// The game's own bus (its template, probes and crash report) with the stage objects.
#include <cmath>
#include <filesystem>
#include <fstream>

#include "engine/physics/BoxCollider.h"
#include "engine/resources/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "game/objects/ObjectTestSupport.h"
#include "game/progress/MainManager.h"
#include "game/stage/MetaInfo.h"
#include "game/vehicle/PlayerController.h"
#include "game/objects/ParkingArea.h"
#include "game/stage/GameTypes.h"
#include "game/stage/GameView.h"
#include "game/ui/UIManager.h"
#include "game/vehicle/GearButton.h"

namespace dm::game::testing {
namespace {

class RealBusTest : public ObjectTest {
 protected:
  void SetUp() override {
    ObjectTest::SetUp();
    const std::filesystem::path file = dataDir_ / "assets" / "UI/View/GameView.prefab";
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << R"({"name":"GameView","components":[{"type":"GameView"}]})";
    Resources::AddRoot((dataDir_ / "assets").string());
    Resources::Refresh();
    Options options;
    options.Set("gameMode", GameMode::GM_STAGE).Set("stageNumber", 5);
    view_ = dynamic_cast<GameView*>(UIManager::Instance()->Show("GameView", options));
    ASSERT_NE(view_, nullptr);

    GameObject* ground = GameObject::Create("Ground");
    ground->SetLayer(Layers::NameToLayer("Ground"));
    ground->transform()->SetPosition({0.0f, -0.5f, 0.0f});
    // Centred at y = -0.5 and 1 unit high, the box has its top face at y = 0, so a bus placed at y
    // = 0.2 starts just above it.
    ground->AddComponent<BoxCollider>()->SetSize({400.0f, 1.0f, 400.0f});
    root_ = GameObject::Create("GameRoot");
    missions_ = GameObject::Create("MissionObject", root_->transform());
    player_ = GameObject::Create("Player", root_->transform());
  }

  GameObject* PlaceBus(const glm::vec3& at, float yaw) {
    return Place("Prefabs/InGame/Player/PlayerCar", at, yaw, player_->transform());
  }

  GameView* view_ = nullptr;
  GameObject* root_ = nullptr;
  GameObject* missions_ = nullptr;
  GameObject* player_ = nullptr;
};

TEST_F(RealBusTest, TheBusParksWithItsOwnProbesFacingTheMarkedWayInGearThree) {
  // The in-game view's own gear selector when its template has one.
  GameObject* gearObject = GameObject::Find("btnGear");
  // The gear is looked up by object name and then by component, so the test works with the bare
  // view written in SetUp as well as with a full template.
  if (gearObject == nullptr) gearObject = GameObject::Create("btnGear");
  auto* gear = gearObject->GetComponent<GearButton>();
  if (gear == nullptr) gear = gearObject->AddComponent<GearButton>();
  GameObject* slotObject = Place("Prefabs/InGame/MissionObject/ParkingArea", {0.0f, 0.0f, 0.0f}, 0.0f, missions_->transform());
  auto* slot = slotObject->GetComponent<ParkingArea>();
  // Taken while the slot still exists: after the parking succeeds, slotObject and slot dangle, and
  // only this handle may be asked.
  Ref<GameObject> slotRef(slotObject);
  GameObject* bus = PlaceBus({0.0f, 0.2f, 0.0f}, 180.0f);
  ASSERT_NE(bus, nullptr);
  Run(1.0f);
  // All four probes are inside even at yaw 180, so the count alone does not make a parked bus; the
  // heading decides the next check.
  EXPECT_EQ(slot->triggerEnterCount, 4);
  EXPECT_FALSE(slot->targetInCollider());  // reversed in

  Teleport(bus, {0.0f, 0.2f, 0.0f}, 0.0f);
  Run(1.0f);
  // Has to hold before gear 3 is selected, because the tick after that removes the slot.
  ASSERT_TRUE(slot->targetInCollider());
  gear->SelectGear(3);
  ASSERT_EQ(gear->GetCursor(), 3);
  rt_.Tick(kStep);
  EXPECT_FALSE(slotRef);
  EXPECT_EQ(missions_->transform()->childCount(), 0);
}

TEST_F(RealBusTest, WhatCountsForParkingSitsUnderTheBusTheMapShowsForEveryModel) {
  // The parking probes, the body box and the blob shadow are the footprint that counts; the
  // model is what the player sees. They share one centre and the probes lie inside the
  // model's ends and sides, so a bus seen inside its lines is a bus the slot counts.
  for (int b = 0; b < static_cast<int>(MetaInfo::playerCarList.size()); ++b) {
    // Set before PlaceBus, so that the bus created next is the one for entry b.
    MainManager::Instance()->GetUserInfo().carIndex = b;
    GameObject* bus = PlaceBus({0.0f, 0.2f, 0.0f}, 0.0f);
    ASSERT_NE(bus, nullptr);
    GameObject* model = bus->GetComponent<PlayerController>()->carModel();
    ASSERT_NE(model, nullptr);
    const Bounds body = model->GetComponent<MeshFilter>()->mesh->bounds();
    const Transform* probes = bus->transform()->FindDeep("Car_Collider");
    ASSERT_NE(probes, nullptr);
    glm::vec3 probeCentre(0.0f);
    for (const Transform* probe : probes->children()) {
      // Brought into the bus's local space, so the 0.2 lift and the bus's place in the world drop
      // out of the comparison with the mesh bounds.
      const glm::vec3 at = bus->transform()->InverseTransformPoint(probe->position());
      // The sum is a mean only with exactly four probes: z values of 3, 3, -3 and -3 would give 0.
      probeCentre += at / 4.0f;
      EXPECT_LT(std::abs(at.z), body.extents.z) << MetaInfo::playerCarList[b] << " probe " << probe->gameObject()->name();
      EXPECT_LT(std::abs(at.x), body.extents.x) << MetaInfo::playerCarList[b] << " probe " << probe->gameObject()->name();
    }
    EXPECT_NEAR(body.center.z, probeCentre.z, 0.05f) << MetaInfo::playerCarList[b];
    EXPECT_NEAR(body.center.x, probeCentre.x, 0.05f) << MetaInfo::playerCarList[b];
    EXPECT_NEAR(bus->GetComponent<BoxCollider>()->center().z, body.center.z, 0.05f) << MetaInfo::playerCarList[b];
    const Transform* shadow = model->transform()->Find("Shadow");
    ASSERT_NE(shadow, nullptr);
    EXPECT_NEAR(shadow->gameObject()->GetComponent<MeshFilter>()->mesh->bounds().center.z, body.center.z, 0.05f)
        << MetaInfo::playerCarList[b];
    // Removed at once rather than at a later tick, since none runs here and the next bus goes to
    // the same spot.
    DestroyImmediate(bus);
  }
}

TEST_F(RealBusTest, AKnockedObstacleCountsOneCrash) {
  const Ref<GameObject> cone = Place("Prefabs/InGame/Object/Cone", {0.0f, 0.0f, 10.0f});
  GameObject* bus = PlaceBus({0.0f, 0.2f, -4.0f}, 0.0f);
  auto* body = bus->GetComponent<Rigidbody>();
  Run(0.5f);
  for (int i = 0; i < 200; ++i) {  // 4 s at 5 m/s: well past where the cone stood
    // Renewed before each step so that the knock cannot slow the bus, while y is kept to leave
    // falling to the physics. 200 steps of 0.02 s at 5 m/s cover 20 units, from z = -4 to about
    // 16, hence the bound of 15 below.
    body->SetVelocity({0.0f, body->velocity().y, 5.0f});
    rt_.Tick(kStep);
  }
  EXPECT_GT(bus->transform()->position().z, 15.0f);
  EXPECT_EQ(view_->GetCrashCount(), 1);
  EXPECT_FALSE(cone);  // knocked away and gone
}

}  // namespace
}  // namespace dm::game::testing
