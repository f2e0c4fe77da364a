/*
 * Ties a collider component to the physics world: enabling adds it, disabling removes it, and a
 * changed trigger flag or shape refreshes it. The body lookup and the bounds both read the owner
 * and shape kept in state_, and cope with either being absent.
 */
#include "engine/physics/Collider.h"

#include "engine/core/GameObject.h"
#include "engine/json/FieldVisitor.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/detail/ColliderShape.h"
#include "engine/physics/detail/PhysicsObject.h"
#include "engine/physics/detail/WorldImpl.h"

namespace dm {

Collider::Collider() : state_(std::make_unique<detail::ColliderState>()) {}
// Defined here because the unique_ptr needs the complete ColliderState to delete it, and the
// header only forward-declares that type.
Collider::~Collider() = default;

void Collider::SetTrigger(bool trigger) {
  if (isTrigger_ == trigger) return;
  isTrigger_ = trigger;
  if (auto* world = PhysicsWorld::Current()) world->RefreshCollider(*this);
}

Rigidbody* Collider::attachedRigidbody() const {
  const detail::PhysicsObject* o = state_->owner;
  return o != nullptr ? o->rigidbody : nullptr;
}

Bounds Collider::bounds() const {
  Bounds b;
  if (gameObject() == nullptr) return b;
  b.center = transform()->position();
  if (state_->owner == nullptr || !state_->shape) return b;
  const btTransform where = detail::ToBt(detail::WorldImpl::ShapeWorldPose(*this));
  const btCollisionShape* shape = state_->shape->shape.get();
  btVector3 lo, hi;
  if (shape->isConvex()) {
    // Bullet's own boxes are padded; the extreme points along each axis are exact.
    const auto* convex = static_cast<const btConvexShape*>(shape);
    for (int axis = 0; axis < 3; ++axis) {
      btVector3 d(0, 0, 0);
      d[axis] = 1.0f;
      // A vector times the basis is a multiplication by its transpose, which for a rotation is the
      // inverse: the world axis is brought into the shape's own frame.
      const btVector3 localDir = d * where.getBasis();
      // The farthest shape point along that direction, taken back to world space, gives the box's
      // limit on this axis.
      hi[axis] = (where * convex->localGetSupportingVertex(localDir))[axis];
      lo[axis] = (where * convex->localGetSupportingVertex(-localDir))[axis];
    }
  } else {
    shape->getAabb(where, lo, hi);
  }
  // Limits of -1 and 3 on an axis give centre 1 and extent 2, the extent being half the side.
  b.center = detail::ToGlm((lo + hi) * 0.5f);
  b.extents = detail::ToGlm((hi - lo) * 0.5f);
  return b;
}

void Collider::OnEnable() { PhysicsWorld::Get()->AddCollider(*this); }

void Collider::OnDisable() {
  if (auto* world = PhysicsWorld::Current()) world->RemoveCollider(*this);
}

void Collider::ShapeChanged() {
  if (auto* world = PhysicsWorld::Current()) {
    world->RefreshCollider(*this);
  } else {
    // With no world to refresh, the change is only marked in the state.
    state_->shapeDirty = true;
  }
}

void Collider::Fields(FieldVisitor& visitor) {
  bool trigger = isTrigger_;
  visitor.Field("isTrigger", trigger);
  if (visitor.IsReading()) SetTrigger(trigger);
}

}  // namespace dm
