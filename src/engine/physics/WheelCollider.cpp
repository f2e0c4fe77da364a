/*
 * Connects a wheel component to the physics world and answers queries from the results kept in
 * state_. OnEnable adds the wheel to the world and OnDisable takes it out. While state_ has no
 * owner the wheel counts as not simulated, and the queries answer with a rest pose, false, zero or
 * null.
 */
#include "engine/physics/WheelCollider.h"

#include "engine/core/GameObject.h"
#include "engine/json/FieldVisitor.h"
#include "engine/physics/Collider.h"
#include "engine/math/Euler.h"
#include "engine/math/MathUtil.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/detail/PhysicsObject.h"

namespace dm {

void JointSpring::Fields(FieldVisitor& visitor) {
  visitor.Field("spring", spring);
  visitor.Field("damper", damper);
  visitor.Field("targetPosition", targetPosition);
}

void WheelFrictionCurve::Fields(FieldVisitor& visitor) {
  visitor.Field("extremumSlip", extremumSlip);
  visitor.Field("extremumValue", extremumValue);
  visitor.Field("asymptoteSlip", asymptoteSlip);
  visitor.Field("asymptoteValue", asymptoteValue);
  visitor.Field("stiffness", stiffness);
}

WheelCollider::WheelCollider() : state_(std::make_unique<detail::WheelState>()) {}
WheelCollider::~WheelCollider() = default;

void WheelCollider::GetWorldPose(glm::vec3& position, glm::quat& rotation) const {
  const detail::WheelState& st = *state_;
  if (st.hasPose && st.owner != nullptr) {
    position = st.worldPose.position;
    rotation = st.worldPose.rotation;
    return;
  }
  // Not simulated yet: hanging at its rest length, turned by the steering.
  const Transform* t = transform();
  // With the default target 0.5 and distance 0.3 the wheel hangs 0.15 below its centre point; a
  // negative distance counts as 0.
  const float rest = Clamp01(suspensionSpring.targetPosition) * std::max(suspensionDistance, 0.0f);
  position = t->TransformPoint(center) - t->up() * rest;
  rotation = t->rotation() * AngleAxis(steerAngle, glm::vec3(0, 1, 0));
}

bool WheelCollider::isGrounded() const { return state_->owner != nullptr && state_->grounded; }

bool WheelCollider::GetGroundHit(WheelHit& hit) const {
  // The caller's hit stays untouched when the wheel is off the ground.
  if (!isGrounded()) return false;
  hit = state_->hit;
  // The collider pointer is taken from hitCollider, replacing whatever the stored hit carried.
  hit.collider = state_->hitCollider.get();
  return true;
}

float WheelCollider::rpm() const { return state_->owner != nullptr ? state_->rpm : 0.0f; }

Rigidbody* WheelCollider::attachedRigidbody() const {
  return state_->owner != nullptr ? state_->owner->rigidbody : nullptr;
}

void WheelCollider::OnEnable() { PhysicsWorld::Get()->AddWheel(*this); }

void WheelCollider::OnDisable() {
  // Current() can be null, in which case there is no world to leave.
  if (auto* world = PhysicsWorld::Current()) world->RemoveWheel(*this);
  // Dropping the old pose makes a wheel that is enabled again report its rest pose until a new one
  // is stored.
  state_->hasPose = false;
  state_->grounded = false;
}

// Motor torque, brake torque and steering are driving inputs and are not saved.
void WheelCollider::Fields(FieldVisitor& visitor) {
  visitor.Field("center", center);
  visitor.Field("mass", mass);
  visitor.Field("radius", radius);
  visitor.Field("suspensionDistance", suspensionDistance);
  visitor.Field("forceAppPointDistance", forceAppPointDistance);
  visitor.Field("suspensionSpring", suspensionSpring);
  visitor.Field("forwardFriction", forwardFriction);
  visitor.Field("sidewaysFriction", sidewaysFriction);
}

}  // namespace dm
