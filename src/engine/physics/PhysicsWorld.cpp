/*
 * Ties the physics simulation to the runtime and forwards its work to detail::WorldImpl, which
 * owns the Bullet side. Get creates the system on demand, while Current only looks for it, so
 * cleanup and queries can run without bringing a world into being.
 */
#include "engine/physics/PhysicsWorld.h"

#include "engine/core/Runtime.h"
#include "engine/physics/detail/WorldImpl.h"

namespace dm {

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<detail::WorldImpl>()) {}
// Defaulted here because unique_ptr needs the complete WorldImpl type to destroy it.
PhysicsWorld::~PhysicsWorld() = default;

PhysicsWorld* PhysicsWorld::Get() {
  Runtime& rt = Runtime::Get();
  if (auto* w = rt.GetSystem<PhysicsWorld>()) return w;
  return rt.AddSystem<PhysicsWorld>();
}

PhysicsWorld* PhysicsWorld::Current() {
  Runtime* rt = Runtime::Current();
  return rt != nullptr ? rt->GetSystem<PhysicsWorld>() : nullptr;
}

void PhysicsWorld::PhysicsStep(float dt) {
  // A zero, negative or NaN dt skips the whole step, transform sync and events included.
  if (dt > 0.0f) impl_->Step(dt);
}
void PhysicsWorld::SyncTransforms() { impl_->Sync(); }
std::int64_t PhysicsWorld::stepCount() const { return impl_->steps(); }

void PhysicsWorld::AddCollider(Collider& collider) { impl_->AddCollider(collider); }
void PhysicsWorld::RemoveCollider(Collider& collider) { impl_->RemoveCollider(collider); }
void PhysicsWorld::RefreshCollider(Collider& collider) { impl_->RefreshCollider(collider); }
void PhysicsWorld::AddBody(Rigidbody& body) { impl_->AddBody(body); }
void PhysicsWorld::RemoveBody(Rigidbody& body) { impl_->RemoveBody(body); }
void PhysicsWorld::RefreshBody(Rigidbody& body) { impl_->RefreshBody(body); }
void PhysicsWorld::AddWheel(WheelCollider& wheel) { impl_->AddWheel(wheel); }
void PhysicsWorld::RemoveWheel(WheelCollider& wheel) { impl_->RemoveWheel(wheel); }

}  // namespace dm
