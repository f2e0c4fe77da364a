#pragma once
// Shared set-up of the physics tests: a runtime, builders for common objects and a
// component that records the physics events its object hears.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace dm::test {

// Counts events by kind and by the other collider's object name; keeps the last collision.
class EventRecorder : public Component {
 public:
  struct Counts {
    int enter = 0, stay = 0, exit = 0;
  };
  std::map<std::string, Counts> triggers;
  std::map<std::string, Counts> collisions;
  std::vector<std::string> order;  // "TriggerEnter other" ... in arrival order
  Collision lastEnter;

  void OnTriggerEnter(Collider& o) override { Note(triggers, o, "TriggerEnter").enter++; }
  void OnTriggerStay(Collider& o) override { Note(triggers, o, "TriggerStay").stay++; }
  void OnTriggerExit(Collider& o) override { Note(triggers, o, "TriggerExit").exit++; }
  void OnCollisionEnter(const Collision& c) override {
    Note(collisions, *c.collider, "CollisionEnter").enter++;
    lastEnter = c;
  }
  void OnCollisionStay(const Collision& c) override { Note(collisions, *c.collider, "CollisionStay").stay++; }
  void OnCollisionExit(const Collision& c) override { Note(collisions, *c.collider, "CollisionExit").exit++; }

 private:
  Counts& Note(std::map<std::string, Counts>& table, Collider& other, const char* what) {
    const std::string name = other.gameObject()->name();
    order.push_back(std::string(what) + " " + name);
    return table[name];
  }
};

class PhysicsTest : public ::testing::Test {
 protected:
  void TearDown() override {
    Physics::ResetLayerCollisionMatrix();
    Physics::SetGravity({0.0f, -9.81f, 0.0f});
  }

  // Steps the physics n times (one fixed step per frame).
  void Steps(int n) { rt.RunFrames(n, 0.02f); }

  static GameObject* Box(const std::string& name, const glm::vec3& position, const glm::vec3& size,
                         bool trigger = false, Transform* parent = nullptr) {
    GameObject* go = GameObject::Create(name, parent);
    if (parent != nullptr) {
      go->transform()->SetLocalPosition(position);
    } else {
      go->transform()->SetPosition(position);
    }
    auto* box = go->AddComponent<BoxCollider>();
    box->SetSize(size);
    box->SetTrigger(trigger);
    return go;
  }

  static Rigidbody* DynamicBox(const std::string& name, const glm::vec3& position, const glm::vec3& size,
                               float mass = 1.0f) {
    GameObject* go = Box(name, position, size);
    auto* rb = go->AddComponent<Rigidbody>();
    rb->SetMass(mass);
    return rb;
  }

  // A static slab whose top face is at y = 0.
  static GameObject* Ground(const std::string& name = "Ground") {
    return Box(name, {0.0f, -0.5f, 0.0f}, {400.0f, 1.0f, 400.0f});
  }

  Runtime rt;
};

}  // namespace dm::test
