#pragma once
// The Bullet world behind PhysicsWorld and the bookkeeping of what is in it (internal).
// WorldImpl.cpp: set-up, the step, attaching and detaching components.
// WorldSync.cpp: building bodies and handing poses between transforms and Bullet.
#include <cstdint>
#include <memory>
#include <vector>

#include <btBulletDynamicsCommon.h>
#include <glm/vec3.hpp>

#include "engine/physics/detail/ContactEvents.h"
#include "engine/physics/detail/PairFilter.h"
#include "engine/physics/detail/PhysicsObject.h"

namespace dm {
class Collider;
class GameObject;
class Rigidbody;
class WheelCollider;
}  // namespace dm

namespace dm::detail {

class WorldImpl {
 public:
  // Every object joins Bullet with these, so only our filters decide.
  static constexpr int kGroup = btBroadphaseProxy::DefaultFilter;
  static constexpr int kMask = btBroadphaseProxy::AllFilter;
  // Friction of every object; Bullet multiplies the two, so this gives 0.6 per pair.
  static constexpr float kFriction = 0.7745967f;

  WorldImpl();
  ~WorldImpl();
  WorldImpl(const WorldImpl&) = delete;
  WorldImpl& operator=(const WorldImpl&) = delete;

  void Step(float dt);
  void Sync();
  std::int64_t steps() const { return steps_; }
  btDiscreteDynamicsWorld& world() { return *world_; }

  void AddCollider(Collider& c);
  void RemoveCollider(Collider& c);
  void RefreshCollider(Collider& c);
  void AddBody(Rigidbody& rb);
  void RemoveBody(Rigidbody& rb);
  void RefreshBody(Rigidbody& rb);
  // Drag, gravity and constraints, which need no rebuild.
  void ApplyBodySettings(PhysicsObject& o);
  void AddWheel(WheelCollider& w);
  void RemoveWheel(WheelCollider& w);

  // The registered rigid body nearest above (or on) an object.
  static Rigidbody* FindBody(const GameObject* go);
  // Where a collider's shape sits in the world.
  static Pose ShapeWorldPose(const Collider& c);

 private:
  // WorldImpl.cpp
  PhysicsObject* NewObject(ObjectKind kind);
  void DeleteObject(PhysicsObject* o);
  void AddToWorld(PhysicsObject& o);
  void RemoveFromWorld(PhysicsObject& o);
  void Attach(Collider& c);
  void AttachStandalone(Collider& c, ObjectKind kind, Rigidbody* rb);
  void Detach(Collider& c);
  void AttachWheel(WheelCollider& w);
  void DetachWheel(WheelCollider& w);
  void QueueCollider(Collider& c);
  void QueueWheel(WheelCollider& w);
  bool EnsureShape(Collider& c, bool convex);

  // WorldSync.cpp
  void RebuildBody(PhysicsObject& o);
  // Colliders moved within the body: new places in the compound, new centre of mass.
  void MoveChildren(PhysicsObject& o);
  static glm::vec3 CenterOfMass(const PhysicsObject& o);
  void SyncBody(PhysicsObject& o);
  // Returns false when the collider must be attached afresh (moved to another body, rescaled).
  bool SyncStandalone(PhysicsObject& o);
  void SyncLayers(PhysicsObject& o);
  void RebuildVehicle(PhysicsObject& o);
  void PreStep(float dt);
  void WriteBack(float dt);
  void ReaddAll();

  PairFilter filter_;  // before the world, which keeps a pointer to it
  std::unique_ptr<btDefaultCollisionConfiguration> config_;
  std::unique_ptr<btCollisionDispatcher> dispatcher_;
  std::unique_ptr<btDbvtBroadphase> broadphase_;
  std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
  std::unique_ptr<btDiscreteDynamicsWorld> world_;
  std::vector<std::unique_ptr<PhysicsObject>> objects_;
  std::vector<Collider*> pendingColliders_;
  std::vector<WheelCollider*> pendingWheels_;
  ContactEvents events_;
  std::uint64_t matrixVersion_ = 0;
  glm::vec3 gravity_{0.0f};
  float stepDt_ = 0.02f;  // the step the damping is worked out for
  std::int64_t steps_ = 0;
};

}  // namespace dm::detail
