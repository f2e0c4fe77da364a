#pragma once
// A small stage for the bus and its controls: flat ground, the groups of a built stage,
// the player's bus from its template, the main camera with its follower, and the in-game
// view's driving controls from their templates laid out for control type 0. Tests drive
// the bus through those controls (pointers, keys) and the real physics.
#include <gtest/gtest.h>

#include <string>

#include <glm/geometric.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "app/Startup.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/resources/Prefab.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/progress/MainManager.h"
#include "game/stage/GameView.h"
#include "game/vehicle/BreakAccelButton.h"
#include "game/vehicle/CameraControlButton.h"
#include "game/vehicle/CameraTraking.h"
#include "game/vehicle/GearButton.h"
#include "game/vehicle/HandleButton.h"
#include "game/vehicle/PlayerController.h"
#include "game/support/GameTestFixture.h"

namespace dm::game::testing {

class BusStageTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    Screen::Reset();
    Input::Reset();
    app::SetUp(rt_, {app::kPointerEvents | app::kPhysics});
    Time::SetTimeScale(1.0f);
  }
  void TearDown() override {
    Input::Reset();
    Time::SetTimeScale(1.0f);
    GameTest::TearDown();
  }

  // The stage with bus number `bus` selected; `withControls` false leaves out the UI.
  void BuildStage(int bus = 0, bool withControls = true) {
    MainManager::Instance()->GetUserInfo().carIndex = bus;
    gameRoot = GameObject::Create("GameRoot");
    GameObject* plane = GameObject::Create("Plane", gameRoot->transform());
    ground = GameObject::Create("Ground", plane->transform());
    ground->transform()->SetPosition({0.0f, -0.5f, 0.0f});
    ground->AddComponent<BoxCollider>()->SetSize({600.0f, 1.0f, 600.0f});
    objects = GameObject::Create("Object", gameRoot->transform());
    GameObject* player = GameObject::Create("Player", gameRoot->transform());
    GameObject::Create("MissionObject", gameRoot->transform());

    GameObject* camera = GameObject::Create("MainCamera");
    camera->AddComponent<Camera>();
    follower = camera->AddComponent<CameraTraking>();

    if (withControls) BuildControls();

    bus_ = InstantiatePrefab("Prefabs/InGame/Player/PlayerCar", player->transform());
    ASSERT_NE(bus_, nullptr);
    bus_->SetName("PlayerCar");
    controller = bus_->GetComponent<PlayerController>();
    body = bus_->GetComponent<Rigidbody>();
    ASSERT_NE(controller, nullptr);
    ASSERT_NE(body, nullptr);
    if (withControls) {
      controller->SetButton();
      cameraControl->SetCamera();
    }
    Settle();
  }

  void BuildControls() {
    uiRoot = GameObject::Create("UIRoot");
    uiRoot->AddComponent<Canvas>();
    GameObject* viewObject = GameObject::Create("GameView", uiRoot->transform());
    auto* rect = viewObject->AddComponent<RectTransform>();
    rect->SetAnchorMin({0.0f, 0.0f});
    rect->SetAnchorMax({1.0f, 1.0f});
    rect->SetSizeDelta({0.0f, 0.0f});
    view = viewObject->AddComponent<GameView>();
    cameraControl = Control<CameraControlButton>("btnCameraControl", {0.0f, 0.0f});
    pedals = Control<BreakAccelButton>("btnBreakAccel", {-467.0f, -287.0f});
    gear = Control<GearButton>("btnGear", {557.0f, 210.0f});
    wheel = Control<HandleButton>("btnHand", {452.0f, -195.0f});
  }

  template <class T>
  T* Control(const std::string& name, glm::vec2 position) {
    GameObject* object = InstantiatePrefab("UI/Controls/" + name, view->transform());
    EXPECT_NE(object, nullptr) << name;
    if (object == nullptr) return nullptr;
    object->transform()->SetLocalPosition({position.x, position.y, 0.0f});
    return object->GetComponent<T>();
  }

  // Lets the bus come to rest on its springs.
  void Settle() { Frames(50); }
  void Frames(int n) { rt_.RunFrames(n, 0.02f); }

  // Window position of a widget's centre (the canvas's world space is window pixels).
  static glm::vec2 ScreenOf(const GameObject* widget) {
    auto* rect = widget->GetComponent<RectTransform>();
    const auto corners = rect->GetWorldCorners();
    return glm::vec2((corners[0] + corners[2]) * 0.5f);
  }
  static glm::vec2 ScreenOf(const Component* widget) { return ScreenOf(widget->gameObject()); }
  GameObject* Child(const Component* widget, const char* name) {
    Transform* t = widget->transform()->Find(name);
    EXPECT_NE(t, nullptr) << name;
    return t != nullptr ? t->gameObject() : nullptr;
  }

  void Down(int id, glm::vec2 p) { Input::InjectPointerDown(id, p); Frames(1); }
  void Move(int id, glm::vec2 p) { Input::InjectPointerMove(id, p); Frames(1); }
  void Up(int id, glm::vec2 p) { Input::InjectPointerUp(id, p); Frames(1); }

  // Holds a pedal with finger `id` (1 accelerator, 2 brake).
  void HoldPedal(int id, int pedal) { Down(id, ScreenOf(Child(pedals, pedal == 1 ? "imgAccel" : "imgBreak"))); }
  // A tap on the gear selector at one of its positions.
  void TapGear(int index, int id = 5) {
    const glm::vec2 centre = ScreenOf(gear);
    const glm::vec2 at = centre + glm::vec2(29.0f, static_cast<float>(gear->listGear()[index]));
    Down(id, at);
    Up(id, at);
  }
  // Turns the wheel by `quarterTurns` quarter turns (positive counter-clockwise) with finger
  // `id`, which stays down so the wheel holds its angle.
  void TurnWheel(int id, int quarterTurns, float radius = 120.0f) {
    const glm::vec2 centre = ScreenOf(wheel);
    float angle = 0.0f;
    Down(id, centre + glm::vec2(radius, 0.0f));
    const int steps = std::abs(quarterTurns) * 6;
    const float step = (quarterTurns > 0 ? 1.0f : -1.0f) * 3.14159265f / 12.0f;
    for (int s = 0; s < steps; ++s) {
      angle += step;
      Input::InjectPointerMove(id, centre + radius * glm::vec2(std::cos(angle), std::sin(angle)));
      Frames(1);
    }
  }
  void ReleaseWheel(int id) {
    const Pointer* p = Input::GetPointer(id);
    Up(id, p != nullptr ? p->position : ScreenOf(wheel));
  }

  float Speed() const { return glm::length(body->velocity()); }
  // Along the ground: the suspension keeps the body twitching by a few cm/s even at rest.
  float GroundSpeed() const {
    const glm::vec3 v = body->velocity();
    return glm::length(glm::vec2(v.x, v.z));
  }
  glm::vec3 BusPosition() const { return bus_->transform()->position(); }
  glm::vec3 BusForward() const { return bus_->transform()->forward(); }

  GameObject* gameRoot = nullptr;
  GameObject* ground = nullptr;
  GameObject* objects = nullptr;
  GameObject* uiRoot = nullptr;
  GameObject* bus_ = nullptr;
  GameView* view = nullptr;
  PlayerController* controller = nullptr;
  Rigidbody* body = nullptr;
  CameraTraking* follower = nullptr;
  CameraControlButton* cameraControl = nullptr;
  BreakAccelButton* pedals = nullptr;
  GearButton* gear = nullptr;
  HandleButton* wheel = nullptr;
};

}  // namespace dm::game::testing
