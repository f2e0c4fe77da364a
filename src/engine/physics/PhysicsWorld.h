#pragma once
// The physics system of a runtime. Each fixed step (after FixedUpdate) it
//   1. attaches colliders, bodies and wheels enabled since the last step,
//   2. hands transforms moved by code or tweens to Bullet (kinematic bodies and moved
//      static colliders get the velocity of that motion),
//   3. steps Bullet once,
//   4. writes the poses of moving bodies back to their transforms,
//   5. sends trigger events, then collision events (see ContactEvents.h for the rules).
// Components find it through Get(), which adds it to Runtime::Get() when absent.
#include <cstdint>
#include <memory>

#include "engine/core/RuntimeSystem.h"

namespace dm {

class Collider;
class Rigidbody;
class WheelCollider;

namespace detail {
class WorldImpl;
}

class PhysicsWorld : public RuntimeSystem {
 public:
  PhysicsWorld();
  ~PhysicsWorld() override;

  // The world of the current runtime, added when absent.
  static PhysicsWorld* Get();
  // The world of the current runtime, or null (no runtime, or no world yet).
  static PhysicsWorld* Current();

  void PhysicsStep(float dt) override;
  // Steps 1 and 2 above, on their own (queries run them first).
  void SyncTransforms();
  std::int64_t stepCount() const;

  // Component hooks.
  void AddCollider(Collider& collider);
  void RemoveCollider(Collider& collider);
  void RefreshCollider(Collider& collider);
  void AddBody(Rigidbody& body);
  void RemoveBody(Rigidbody& body);
  void RefreshBody(Rigidbody& body);
  void AddWheel(WheelCollider& wheel);
  void RemoveWheel(WheelCollider& wheel);

  detail::WorldImpl& impl() { return *impl_; }

 private:
  std::unique_ptr<detail::WorldImpl> impl_;
};

}  // namespace dm
