/*
 * Runs GameController on a small stage laid out by hand and checks how it turns the objects into a
 * map record and rebuilds the stage from that record. The fixture builds the hierarchy and keeps
 * pointers to two of its objects, whose survival or replacement the tests follow. Whether the root
 * is active decides the order of events: on an active root the controller does its work inside
 * AddComponent, while on an inactive one a test can call RefreshObject itself or change settings
 * before waking it. The tests cover the record and rebuild, the cleared UI and created cameras,
 * and a start with rebuilding turned off.
 */
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/render/Camera.h"
#include "game/stage/GameController.h"
#include "game/stage/StageMap.h"
#include "game/stage/StageTestSupport.h"

namespace dm::game {
namespace {

using testing::StandInCart;
using testing::StageTest;

class GameControllerTest : public StageTest {
 protected:
  // A stage laid out by hand: one object of each kind, plus a group that is not a map list.
  GameObject* LayOutStage(bool active) {
    GameObject* root = GameObject::Create("GameRoot");
    // Set before a test adds the controller, because that is when an active root would start it.
    root->SetActive(active);
    Transform* plane = GameObject::Create("Plane", root->transform())->transform();
    Transform* object = GameObject::Create("Object", root->transform())->transform();
    Transform* player = GameObject::Create("Player", root->transform())->transform();
    Transform* missions = GameObject::Create("MissionObject", root->transform())->transform();
    Transform* deco = GameObject::Create("Deco", root->transform())->transform();

    ground_ = GameObject::Create("Ground (3)", plane);
    // The numbers fall between tenths on purpose, as the record stores whole tenths: 40.04 becomes
    // 400 and the angle 200.06 becomes 2001.
    ground_->transform()->SetLocalPosition({0.25f, 0.0f, 40.04f});
    ground_->transform()->SetLocalEulerAngles({10.04f, 200.06f, 5.03f});
    ground_->transform()->SetLocalScale({1.0f, 2.0f, 1.0f});

    GameObject* cart = GameObject::Create("Cart (1)", object);
    cart->transform()->SetLocalPosition({1.27f, 0.0f, -3.33f});
    auto* behaviour = cart->AddComponent<StandInCart>();
    // Options are also written as rounded tenths: 2.5, 1.27 and 7 become 25, 13 and 70.
    behaviour->_moveVelo = 2.5f;
    behaviour->_waitTime = 1.27f;
    behaviour->_distance = 7.0f;

    // Deliberately not called PlayerCar: the name shows later whether the player object was
    // rebuilt or left as laid out.
    GameObject::Create("Bus_07", player)->transform()->SetLocalPosition({0.0f, 0.0f, -20.0f});
    GameObject::Create("ArrowMObject", missions);
    GameObject::Create("ArrowMObject (1)", missions);
    GameObject::Create("ParkingArea (2)", missions)->transform()->SetLocalPosition({3.0f, 0.0f, 30.0f});
    decoChild_ = GameObject::Create("deco_3", deco);
    return root;
  }

  static std::vector<std::string> ChildNames(const Transform* group) {
    std::vector<std::string> names;
    for (const Transform* child : group->children()) names.push_back(child->gameObject()->name());
    return names;
  }

  // Plain pointers to the latest layout. A rebuild destroys the ground object, so a test that
  // wants to know its fate wraps it in a Ref first and doesn't use this pointer afterwards.
  GameObject* ground_ = nullptr;
  GameObject* decoChild_ = nullptr;
};

TEST_F(GameControllerTest, RefreshObjectReplacesTheLaidOutStageByItsMapRecord) {
  // Inactive, so adding the controller doesn't rebuild anything and the explicit RefreshObject
  // call below is the first one.
  GameObject* root = LayOutStage(false);
  // Copied now because the rebuild destroys this object, and taken from the transform so that both
  // sides of the later comparison are angles as it reports them.
  const glm::vec3 groundAngles = ground_->transform()->localEulerAngles();
  Ref<GameObject> oldGround(ground_);
  auto* controller = root->AddComponent<GameController>();

  const GSE_MainClass map = controller->RefreshObject();

  ASSERT_EQ(map.InGamePlayer.size(), 1u);
  EXPECT_EQ(map.InGamePlayer[0].Name, "PlayerCar");
  // Position, angles and scale, three numbers each, in tenths.
  EXPECT_EQ(map.InGamePlane[0].Transform, (std::vector<std::int32_t>{2, 0, 400, 100, 2001, 50, 10, 20, 10}));
  EXPECT_EQ(map.InGameObject[0].Option, (std::vector<std::int32_t>{25, 13, 70}));

  EXPECT_FALSE(oldGround);  // the laid-out objects are gone, replaced by template instances
  const Transform* rootT = root->transform();
  const Transform* plane = rootT->Find("Plane");
  ASSERT_EQ(plane->childCount(), 1);
  const Transform* ground = plane->GetChild(0);
  EXPECT_EQ(ground->gameObject()->name(), "Ground (3)");
  EXPECT_NEAR(ground->localPosition().x, 0.2f, 1e-6f);  // 2.5 tenths, even: 2
  EXPECT_NEAR(ground->localPosition().z, 40.0f, 1e-4f);
  // Rounding to a tenth can move an angle by up to 0.05, and the extra 0.001 allows for float
  // conversion. The y angle goes from 200.06 to 200.1, a shift of 0.04.
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(ground->localEulerAngles()[i], groundAngles[i], 0.05f + 1e-3f) << i;
  EXPECT_NEAR(ground->localScale().y, 2.0f, 1e-6f);

  const Transform* object = rootT->Find("Object");
  ASSERT_EQ(object->childCount(), 1);
  // 1.27 is 12.7 tenths, which rounds to 13 and comes back as 1.3.
  EXPECT_NEAR(object->GetChild(0)->localPosition().x, 1.3f, 1e-6f);
  // Options come back truncated as on reading: 2.5 -> 2, 1.27 -> 1, 7 -> 7.
  EXPECT_EQ(ReadStageOptions(*object->GetChild(0)->gameObject()), (std::vector<std::int32_t>{20, 10, 70}));

  EXPECT_EQ(ChildNames(rootT->Find("Player")), (std::vector<std::string>{"PlayerCar"}));
  // Names and order both survive the rebuild, and the arrows remain direct children of the group.
  EXPECT_EQ(ChildNames(rootT->Find("MissionObject")),
            (std::vector<std::string>{"ArrowMObject", "ArrowMObject (1)", "ParkingArea (2)"}));
  EXPECT_NEAR(rootT->Find("MissionObject")->GetChild(2)->localPosition().z, 30.0f, 1e-4f);
  // Groups outside the map are neither written nor cleared.
  ASSERT_EQ(rootT->Find("Deco")->childCount(), 1);
  EXPECT_EQ(rootT->Find("Deco")->GetChild(0)->gameObject(), decoChild_);

  // Refreshing again keeps the poses; only the options settle on their truncated values.
  const GSE_MainClass again = controller->RefreshObject();
  EXPECT_EQ(again.InGamePlane[0].Transform, map.InGamePlane[0].Transform);
  EXPECT_EQ(again.InGameObject[0].Option, (std::vector<std::int32_t>{20, 10, 70}));
}

TEST_F(GameControllerTest, StartingTheHarnessClearsTheUiRebuildsAndMakesCameras) {
  GameObject* uiRoot = GameObject::Create("UIRoot");
  Ref<GameObject> oldPopup(GameObject::Create("OldPopup", uiRoot->transform()));
  // Active, so the whole start has run by the time AddComponent returns and the checks below need
  // no frame to pass.
  GameObject* root = LayOutStage(true);
  LogCapture log;
  auto* controller = root->AddComponent<GameController>();

  EXPECT_FALSE(oldPopup);
  ASSERT_NE(controller->playerCar(), nullptr);
  EXPECT_EQ(controller->playerCar()->name(), "PlayerCar");
  ASSERT_NE(controller->missionObject(), nullptr);
  EXPECT_EQ(controller->missionObject()->transform()->childCount(), 3);

  GameObject* uiCamera = GameObject::Find("UICamera");
  ASSERT_NE(uiCamera, nullptr);
  const Camera* ui = uiCamera->GetComponent<Camera>();
  ASSERT_NE(ui, nullptr);
  EXPECT_EQ(uiCamera->transform()->position(), glm::vec3(640.0f, 360.0f, -1000.0f));
  EXPECT_EQ(ui->clearFlags, CameraClearFlags::Depth);
  // Equality, not a bit test: the UI camera must draw no other layer.
  EXPECT_EQ(ui->cullingMask, Layers::GetMask({"UI"}));
  EXPECT_FLOAT_EQ(ui->fieldOfView, 39.6f);
  EXPECT_FLOAT_EQ(ui->farClipPlane, 1200.0f);

  GameObject* mainCamera = GameObject::Find("MainCamera");
  ASSERT_NE(mainCamera, nullptr);
  EXPECT_EQ(mainCamera->GetComponent<Camera>()->clearFlags, CameraClearFlags::SolidColor);
  EXPECT_NEAR(mainCamera->transform()->position().y, 21.65f, 1e-4f);
  EXPECT_NEAR(mainCamera->transform()->eulerAngles().x, 60.0f, 1e-3f);

  // A second harness finds the cameras and makes no more.
  GameObject* again = LayOutStage(true);
  again->AddComponent<GameController>();
  int uiCameras = 0;
  // Counts through the list of cameras, since a lookup by name would return a single object even
  // if there were two.
  for (Camera* camera : Camera::allCameras()) uiCameras += camera->gameObject()->name() == "UICamera" ? 1 : 0;
  EXPECT_EQ(uiCameras, 1);
}

TEST_F(GameControllerTest, HarnessWithRefreshOffKeepsTheLaidOutObjects) {
  // The root must stay inactive until refreshObject is false. On an active root the rebuild would
  // already have happened inside AddComponent.
  GameObject* root = LayOutStage(false);
  Ref<GameObject> ground(ground_);
  auto* controller = root->AddComponent<GameController>();
  controller->refreshObject = false;
  root->SetActive(true);  // wakes the harness
  EXPECT_TRUE(ground);
  ASSERT_NE(controller->playerCar(), nullptr);
  // The name from the layout shows that the controller picked up the existing object; a rebuild
  // would have named it PlayerCar.
  EXPECT_EQ(controller->playerCar()->name(), "Bus_07");
}

}  // namespace
}  // namespace dm::game
