#pragma once
// Stage objects under the real physics: the game's templates, a stand-in bus (a rigid body
// with a body box and the four probe triggers of "Car_Collider" on the "Player" layer, as
// the real bus carries them) and frames of exactly one physics step.
#include <gtest/gtest.h>

#include <string>

#include <glm/vec3.hpp>

#include "app/Startup.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/physics/Rigidbody.h"
#include "engine/resources/Prefab.h"
#include "game/stage/MetaInfo.h"
#include "game/support/GameTestFixture.h"

namespace dm::game::testing {

// Counts the bus's contacts with other objects, as the real bus hears them.
class ContactCounter : public Component {
 public:
  int enters = 0;
  std::string lastOther;
  void OnCollisionEnter(const Collision& collision) override {
    ++enters;
    lastOther = collision.gameObject != nullptr ? collision.gameObject->name() : "";
  }
};

class ObjectTest : public GameTest {
 protected:
  static constexpr float kStep = 0.02f;  // one frame = one physics step

  void SetUp() override {
    GameTest::SetUp();
    // Every system but the platform's, in the app's order, before any object asks for one.
    app::SetUp(rt_, {app::kAllSystems & ~app::kPlatform});
    Random::Seed(7);
    Time::SetTimeScale(1.0f);
  }
  void TearDown() override {
    Physics::ResetLayerCollisionMatrix();
    GameTest::TearDown();
  }

  void Run(float seconds) { rt_.RunFrames(static_cast<int>(seconds / kStep + 0.5f), kStep); }

  GameObject* Place(const std::string& path, const glm::vec3& position, float yaw = 0.0f,
                    Transform* parent = nullptr) {
    GameObject* object = InstantiatePrefab(path, parent);
    EXPECT_NE(object, nullptr) << path;
    if (object != nullptr) {
      object->transform()->SetLocalPosition(position);
      object->transform()->SetLocalEulerAngles(glm::vec3(0.0f, yaw, 0.0f));
    }
    return object;
  }

  // "Player" with the stand-in bus as its first child; no gravity, so it floats at y 0.
  GameObject* MakeBus(const glm::vec3& position, float yaw = 0.0f) {
    GameObject* player = GameObject::Find("Player");
    if (player == nullptr) player = GameObject::Create("Player");
    GameObject* bus = GameObject::Create("PlayerCar", player->transform());
    const int playerLayer = Layers::NameToLayer("Player");
    bus->SetLayer(playerLayer);
    bus->transform()->SetPosition(position);
    bus->transform()->SetEulerAngles(glm::vec3(0.0f, yaw, 0.0f));
    auto* body = bus->AddComponent<Rigidbody>();
    body->SetMass(1000.0f);
    body->SetUseGravity(false);
    auto* hull = bus->AddComponent<BoxCollider>();
    hull->SetCenter(glm::vec3(0.0f, 1.75f, 0.0f));
    hull->SetSize(glm::vec3(2.5f, 2.6f, 10.2f));
    bus->AddComponent<ContactCounter>();
    GameObject* container = GameObject::Create("Body", bus->transform());
    GameObject* probes = GameObject::Create("Car_Collider", container->transform());
    for (const glm::vec3& corner : MetaInfo::playerCarAreaList[0]) {
      GameObject* probe = GameObject::Create("Area", probes->transform());
      probe->SetLayer(playerLayer);
      probe->transform()->SetLocalPosition(corner);
      auto* box = probe->AddComponent<BoxCollider>();
      box->SetSize(glm::vec3(0.2f));
      box->SetTrigger(true);
    }
    return bus;
  }

  // Moves the bus by code (its body follows in the next physics step).
  static void Teleport(GameObject* bus, const glm::vec3& position, float yaw = 0.0f) {
    bus->transform()->SetPosition(position);
    bus->transform()->SetEulerAngles(glm::vec3(0.0f, yaw, 0.0f));
    if (auto* body = bus->GetComponent<Rigidbody>()) body->SetVelocity(glm::vec3(0.0f));
  }

  // A solid wall: a static box.
  static GameObject* MakeWall(const glm::vec3& position, const glm::vec3& size) {
    GameObject* wall = GameObject::Create("Wall");
    wall->transform()->SetPosition(position);
    wall->AddComponent<BoxCollider>()->SetSize(size);
    return wall;
  }
};

}  // namespace dm::game::testing
