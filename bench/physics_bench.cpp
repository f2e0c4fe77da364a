// Cost of one physics step of a busy stage: a four-wheel bus driving in a circle, 300
// static boxes, 30 kinematic movers going back and forth and 40 triggers (36 standing, the
// bus's 4 body probes).
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"

namespace {

// Builds one scene and then times repeated calls of Stage::Step. Box supplies the colliders, and
// the Stage constructor adds rigidbodies to the movers and the bus, and wheels to the bus. Step
// moves the clock, places the movers, sets the wheel inputs and only then runs the physics, so
// each step works on the positions of its own moment.
dm::GameObject* Box(const std::string& name, const glm::vec3& position, const glm::vec3& size, bool trigger = false,
                    dm::Transform* parent = nullptr) {
  dm::GameObject* go = dm::GameObject::Create(name, parent);
  go->transform()->SetLocalPosition(position);
  auto* box = go->AddComponent<dm::BoxCollider>();
  box->SetSize(size);
  box->SetTrigger(trigger);
  return go;
}

const glm::vec3 kCentre{19.0f, 0.0f, 0.0f};

// Traffic going back and forth on a road of its own, 32 m from the bus's circle.
glm::vec3 MoverAt(int i, float time) {
  // Using i as the phase puts the movers out of step with one another. Each swings 10 m either
  // side of z = 50 and takes about 12.6 s for a full cycle.
  const float z = 10.0f * std::sin(time * 0.5f + static_cast<float>(i));
  return kCentre + glm::vec3(-60.0f + 4.0f * static_cast<float>(i), 0.75f, 50.0f + z);
}

struct Stage {
  std::vector<dm::WheelCollider*> wheels;
  std::vector<dm::GameObject*> movers;
  dm::PhysicsWorld* world = nullptr;
  float time = 0.0f;

  Stage() {
    // The bus circles (radius about 19 m) around kCentre; the scenery stands around it.
    Box("Ground", {0, -0.5f, 0}, {400, 1, 400});
    for (int i = 0; i < 299; ++i) {
      // 299 steps of 0.21 rad wind about ten times round the centre, at radii from 45 to 81 m.
      // With the ground box that makes 300 static colliders.
      const float a = static_cast<float>(i) * 0.21f;
      const float r = 45.0f + static_cast<float>(i % 7) * 6.0f;
      Box("Static" + std::to_string(i), kCentre + glm::vec3(r * std::cos(a), 0.5f, r * std::sin(a)), {2, 1, 4});
    }
    for (int i = 0; i < 30; ++i) {
      dm::GameObject* m = Box("Mover" + std::to_string(i), MoverAt(i, 0.0f), {1.8f, 1.5f, 4});
      m->AddComponent<dm::Rigidbody>()->SetKinematic(true);
      movers.push_back(m);
    }
    for (int i = 0; i < 36; ++i) {
      // One trigger every 10 degrees on the bus's own circle, so it keeps entering and leaving
      // them. Trigger 0 stands at x = 0, z = 0, where the bus starts.
      const float a = static_cast<float>(i) * (6.2831853f / 36.0f);
      Box("Trigger" + std::to_string(i), kCentre + glm::vec3(-19.0f * std::cos(a), 1, 19.0f * std::sin(a)), {3, 2, 3},
          true);
    }

    dm::GameObject* bus = dm::GameObject::Create("PlayerCar");
    bus->transform()->SetPosition({0, 1.2f, 0});
    auto* rb = bus->AddComponent<dm::Rigidbody>();
    rb->SetMass(1500);
    rb->SetCenterOfMass({0, -1, 0});
    rb->SetDrag(0.1f);  // tops out near 8 m/s
    Box("Body", {0, 0.5f, 0}, {2.4f, 2.5f, 10}, false, bus->transform());
    dm::GameObject* probes = dm::GameObject::Create("Car_Collider", bus->transform());
    const float corners[4][2] = {{-1.1f, 4.8f}, {1.1f, 4.8f}, {-1.1f, -4.8f}, {1.1f, -4.8f}};
    for (int i = 0; i < 4; ++i) {
      Box("Probe" + std::to_string(i), {corners[i][0], 0, corners[i][1]}, {0.2f, 0.2f, 0.2f}, true, probes->transform());
    }
    for (int i = 0; i < 4; ++i) {
      dm::GameObject* w = dm::GameObject::Create("Wheel" + std::to_string(i), bus->transform());
      // The parity of i picks the side and i < 2 the front axle: wheel 1 is front right. Step
      // relies on this order when it steers the first two wheels.
      w->transform()->SetLocalPosition({i % 2 == 0 ? -1.1f : 1.1f, -0.7f, i < 2 ? 3.5f : -3.5f});
      auto* wheel = w->AddComponent<dm::WheelCollider>();
      wheel->suspensionSpring.spring = 60000;
      wheels.push_back(wheel);
    }
    world = dm::PhysicsWorld::Get();
  }

  void Step() {
    // Must match the interval passed to PhysicsStep, or the movers would run on a different clock
    // from the bus.
    time += 0.02f;
    for (size_t i = 0; i < movers.size(); ++i) movers[i]->transform()->SetPosition(MoverAt(static_cast<int>(i), time));
    for (size_t i = 0; i < wheels.size(); ++i) {
      wheels[i]->motorTorque = 150;
      wheels[i]->steerAngle = i < 2 ? 20.0f : 0.0f;
    }
    world->PhysicsStep(0.02f);
  }
};

void BM_PhysicsStepBusyStage(benchmark::State& state) {
  dm::Log::SetQuiet(true);
  dm::Runtime rt;
  // Declared after the runtime, so the raw pointers it holds go out of scope first.
  Stage stage;
  for (int i = 0; i < 100; ++i) stage.Step();  // settle and get moving
  for (auto _ : state) stage.Step();
}
BENCHMARK(BM_PhysicsStepBusyStage)->Unit(benchmark::kMicrosecond);

}  // namespace
