// Pickups and the race ghost fade out as the main camera comes close (the driver's seat),
// and get their own materials back once it moves away.
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "game/match/GhostObject.h"
#include "game/objects/NearCameraFade.h"
#include "game/objects/ObjectTestSupport.h"
#include "game/objects/ObjectUtil.h"

namespace dm::game::testing {
namespace {

class NearCameraFadeTest : public ObjectTest {
 protected:
  void SetUp() override {
    ObjectTest::SetUp();
    camera_ = GameObject::Create("MainCamera");
    camera_->AddComponent<Camera>();
  }
  void CameraAt(const glm::vec3& at) {
    camera_->transform()->SetPosition(at);
    Run(kStep);
  }
  GameObject* camera_ = nullptr;
};

TEST_F(NearCameraFadeTest, APickupFadesAsTheCameraNearsAndGetsItsOwnMaterialBack) {
  GameObject* coin = Place("Prefabs/InGame/Object/Item_Coin", glm::vec3(0.0f));
  ASSERT_NE(coin, nullptr);
  auto* fade = coin->GetComponent<NearCameraFade>();
  ASSERT_NE(fade, nullptr);
  auto* renderer = coin->GetComponentInChildren<MeshRenderer>();
  const std::shared_ptr<Material> own = renderer->sharedMaterial();
  ASSERT_TRUE(own);
  ASSERT_FALSE(own->isTransparent());

  // The coin's model stands 1 m up and is 1.6 m across: its near face is 0.8 m before its centre.
  const struct {
    float distance;  // from the camera to the coin's centre, along z
    float lowest, highest;
  } cases[] = {{30.0f, 1.0f, 1.0f}, {fade->fadeStart + 0.9f, 1.0f, 1.0f}, {7.5f, 0.2f, 0.8f}, {2.5f, 0.0f, 0.0f}};
  for (const auto& c : cases) {
    CameraAt({0.0f, 1.0f, -c.distance});
    EXPECT_GE(fade->opacity(), c.lowest) << c.distance;
    EXPECT_LE(fade->opacity(), c.highest) << c.distance;
    const Material* drawn = renderer->sharedMaterial().get();
    if (c.highest < 1.0f) {
      EXPECT_NE(drawn, own.get()) << "a fading coin draws its own see-through copy";
      EXPECT_TRUE(drawn->isTransparent());
      EXPECT_FLOAT_EQ(drawn->color().a, own->color().a * fade->opacity());
    } else {
      EXPECT_EQ(drawn, own.get()) << c.distance;
    }
  }
  EXPECT_EQ(own->color().a, 1.0f) << "the shared material itself is never touched";
  CameraAt({0.0f, 20.0f, -25.0f});
  EXPECT_EQ(renderer->sharedMaterial(), own);
}

TEST_F(NearCameraFadeTest, TheGhostVanishesWhenTheCameraSitsInsideItAndShowsFromTheOrbitView) {
  GameObject* ghostObject = Place("Prefabs/InGame/Player/Ghost", glm::vec3(0.0f));
  ASSERT_NE(ghostObject, nullptr);
  auto* ghost = ghostObject->GetComponent<GhostObject>();
  ghost->SetCar(0);  // the model comes after the fade started
  auto* fade = ghostObject->GetComponent<NearCameraFade>();
  ASSERT_NE(fade, nullptr);
  CameraAt({0.0f, 21.65f, -12.5f});  // the default orbit view behind and above
  EXPECT_EQ(fade->opacity(), 1.0f);
  CameraAt({0.0f, 2.5f, 3.5f});  // the driver's seat of a bus in the same place
  EXPECT_EQ(fade->opacity(), 0.0f);
  for (MeshRenderer* renderer : ghostObject->GetComponentsInChildren<MeshRenderer>()) {
    EXPECT_EQ(renderer->sharedMaterial()->color().a, 0.0f) << renderer->gameObject()->name();
  }
  CameraAt({0.0f, 21.65f, -12.5f});
  for (MeshRenderer* renderer : ghostObject->GetComponentsInChildren<MeshRenderer>()) {
    if (renderer->gameObject()->name() == "Shadow") continue;  // the in-game view removes it
    EXPECT_EQ(renderer->sharedMaterial()->resourcePath(), GhostObject::kGhostMaterial) << renderer->gameObject()->name();
  }
}

TEST_F(NearCameraFadeTest, AVehiclePushedIntoTheSeatFadesOneTurnedBesideItDoesNot) {
  GameObject* car = Place("Prefabs/InGame/Object/Bus_02", glm::vec3(0.0f), 45.0f);
  ASSERT_NE(car, nullptr);
  objects::MakeTraffic(*car);
  auto* fade = car->GetComponent<NearCameraFade>();
  ASSERT_NE(fade, nullptr);
  // Inside the box around the turned bus's world bounds, yet 2 m clear of its body.
  const glm::vec3 right = car->transform()->right();
  CameraAt(right * (1.26f + 2.0f) + glm::vec3(0.0f, 2.5f, 0.0f) + car->transform()->forward() * 3.0f);
  EXPECT_EQ(fade->opacity(), 1.0f);
  CameraAt(right * (1.26f + 0.1f) + glm::vec3(0.0f, 2.5f, 0.0f));  // 10 cm from its side
  EXPECT_EQ(fade->opacity(), 0.0f);
}

}  // namespace
}  // namespace dm::game::testing
