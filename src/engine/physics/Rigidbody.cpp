/*
 * Keeps a body's settings and passes them on to its Bullet body, which is reachable only while
 * object_ is set. Setters store the value first, so it survives when there is no Bullet body yet.
 * Mass, kinematic state and centre of mass go through RefreshBody(), while drag, gravity and
 * constraints take the ApplyBodySettings() route. Velocities, forces and torques act on the Bullet
 * body directly, and move targets are only recorded here for the world to pick up.
 */
#include "engine/physics/Rigidbody.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/json/FieldVisitor.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/detail/PhysicsObject.h"
#include "engine/physics/detail/WorldImpl.h"

namespace dm {

using detail::ToBt;
using detail::ToGlm;

Rigidbody::Rigidbody() = default;
Rigidbody::~Rigidbody() = default;

void Rigidbody::MassPropertiesChanged() {
  if (auto* world = PhysicsWorld::Current()) world->RefreshBody(*this);
}

void Rigidbody::MaterialChanged() {
  if (object_ == nullptr) return;
  if (auto* world = PhysicsWorld::Current()) world->impl().ApplyBodySettings(*object_);
}

void Rigidbody::SetMass(float mass) {
  // The floor keeps the mass above zero. Clamping before the comparison means that setting 0 twice
  // refreshes the body only once.
  mass = std::max(mass, 1e-7f);
  if (mass == mass_) return;
  mass_ = mass;
  MassPropertiesChanged();
}

void Rigidbody::SetDrag(float drag) {
  drag_ = std::max(drag, 0.0f);
  MaterialChanged();
}

void Rigidbody::SetAngularDrag(float angularDrag) {
  angularDrag_ = std::max(angularDrag, 0.0f);
  MaterialChanged();
}

void Rigidbody::SetUseGravity(bool useGravity) {
  if (useGravity == useGravity_) return;
  useGravity_ = useGravity;
  MaterialChanged();
  // Bullet does not integrate a sleeping body, so one at rest would stay hanging in place after
  // gravity is switched on.
  WakeUp();
}

void Rigidbody::SetKinematic(bool kinematic) {
  if (kinematic == isKinematic_) return;
  isKinematic_ = kinematic;
  MassPropertiesChanged();
}

void Rigidbody::SetConstraints(int constraints) {
  // Drops bits that name no constraint: 3 is stored as 2 (FreezePositionX), because FreezeAll is
  // 126 and lacks bit 0.
  constraints_ = constraints & RigidbodyConstraints::FreezeAll;
  MaterialChanged();
}

void Rigidbody::SetMaxAngularVelocity(float limit) { maxAngularVelocity_ = std::max(limit, 0.0f); }

// Reads Bullet's live value once the body has joined the world; before that, the value last passed
// to SetVelocity().
glm::vec3 Rigidbody::velocity() const {
  return object_ != nullptr ? ToGlm(object_->rigid()->getLinearVelocity()) : velocity_;
}

void Rigidbody::SetVelocity(const glm::vec3& velocity) {
  velocity_ = velocity;
  if (object_ == nullptr || isKinematic_) return;
  object_->rigid()->setLinearVelocity(ToBt(velocity));
  // Setting zero does not wake the body, so code that zeroes the velocity every step still lets it
  // sleep.
  if (velocity != glm::vec3(0.0f)) object_->rigid()->activate(true);
}

glm::vec3 Rigidbody::angularVelocity() const {
  return object_ != nullptr ? ToGlm(object_->rigid()->getAngularVelocity()) : angularVelocity_;
}

void Rigidbody::SetAngularVelocity(const glm::vec3& angularVelocity) {
  angularVelocity_ = angularVelocity;
  if (object_ == nullptr || isKinematic_) return;
  object_->rigid()->setAngularVelocity(ToBt(angularVelocity));
  if (angularVelocity != glm::vec3(0.0f)) object_->rigid()->activate(true);
}

glm::vec3 Rigidbody::centerOfMass() const {
  // The computed centre is used only while the structure is up to date. Otherwise the answer is
  // the centre set by hand, or the local origin in automatic mode.
  if (object_ != nullptr && !object_->structureDirty) return object_->com;
  return automaticCenterOfMass_ ? glm::vec3(0.0f) : centerOfMass_;
}

void Rigidbody::SetCenterOfMass(const glm::vec3& localCenter) {
  automaticCenterOfMass_ = false;
  centerOfMass_ = localCenter;
  MassPropertiesChanged();
}

void Rigidbody::ResetCenterOfMass() {
  automaticCenterOfMass_ = true;
  MassPropertiesChanged();
}

glm::vec3 Rigidbody::worldCenterOfMass() const { return transform()->TransformPoint(centerOfMass()); }

glm::vec3 Rigidbody::position() const { return transform()->position(); }
glm::quat Rigidbody::rotation() const { return transform()->rotation(); }

void Rigidbody::AddForce(const glm::vec3& force, ForceMode mode) {
  // Forces on a kinematic body, or before the body joins the world, are dropped rather than
  // queued.
  if (object_ == nullptr || isKinematic_) return;
  btRigidBody* body = object_->rigid();
  const btVector3 f = ToBt(force);
  switch (mode) {
    case ForceMode::Force: body->applyCentralForce(f); break;
    // Bullet divides force by mass, so multiplying first cancels it: 3 m/s² on a mass of 4 becomes
    // 12 N and still gives 3 m/s².
    case ForceMode::Acceleration: body->applyCentralForce(f * mass_); break;
    case ForceMode::Impulse: body->applyCentralImpulse(f); break;
    // setLinearVelocity() does not apply the linear factor itself, so it is multiplied in here to
    // keep frozen axes still.
    case ForceMode::VelocityChange: body->setLinearVelocity(body->getLinearVelocity() + f * body->getLinearFactor()); break;
  }
  body->activate(true);
}

void Rigidbody::AddTorque(const glm::vec3& torque, ForceMode mode) {
  if (object_ == nullptr || isKinematic_) return;
  btRigidBody* body = object_->rigid();
  const btVector3 t = ToBt(torque);
  switch (mode) {
    case ForceMode::Force: body->applyTorque(t); break;
    case ForceMode::Impulse: body->applyTorqueImpulse(t); break;
    // These two change the spin directly, whatever the body's inertia.
    case ForceMode::Acceleration:
      // Adds one fixed step's worth of spin at once: 10 rad/s² with a step of 0.02 s adds 0.2
      // rad/s. The angular factor keeps frozen axes from turning.
      body->setAngularVelocity(body->getAngularVelocity() + t * Time::fixedDeltaTime() * body->getAngularFactor());
      break;
    case ForceMode::VelocityChange: body->setAngularVelocity(body->getAngularVelocity() + t * body->getAngularFactor()); break;
  }
  body->activate(true);
}

void Rigidbody::MovePosition(const glm::vec3& position) {
  // Only records the target, so position() still returns the old pose after this call. A second
  // call before the target is used replaces the first.
  hasMovePosition_ = true;
  movePosition_ = position;
}

void Rigidbody::MoveRotation(const glm::quat& rotation) {
  hasMoveRotation_ = true;
  moveRotation_ = rotation;
}

void Rigidbody::WakeUp() {
  if (object_ != nullptr) object_->rigid()->activate(true);
}

void Rigidbody::OnEnable() { PhysicsWorld::Get()->AddBody(*this); }

void Rigidbody::OnDisable() {
  // Current() rather than Get(), so that disabling a body never creates a world just to remove the
  // body from it.
  if (auto* world = PhysicsWorld::Current()) world->RemoveBody(*this);
}

void Rigidbody::Fields(FieldVisitor& visitor) {
  // Copies are visited instead of the members, so values read from a file pass through the setters
  // with their clamping, masking and notifications.
  float mass = mass_, drag = drag_, angularDrag = angularDrag_, maxAngular = maxAngularVelocity_;
  bool useGravity = useGravity_, kinematic = isKinematic_, automaticCom = automaticCenterOfMass_;
  std::int32_t constraints = constraints_;
  glm::vec3 com = centerOfMass_;
  visitor.Field("mass", mass);
  visitor.Field("drag", drag);
  visitor.Field("angularDrag", angularDrag);
  visitor.Field("useGravity", useGravity);
  visitor.Field("isKinematic", kinematic);
  visitor.Field("constraints", constraints);
  visitor.Field("maxAngularVelocity", maxAngular);
  visitor.Field("automaticCenterOfMass", automaticCom);
  visitor.Field("centerOfMass", com);
  if (!visitor.IsReading()) return;
  SetMass(mass);
  SetDrag(drag);
  SetAngularDrag(angularDrag);
  SetUseGravity(useGravity);
  SetKinematic(kinematic);
  SetConstraints(constraints);
  SetMaxAngularVelocity(maxAngular);
  if (automaticCom) {
    if (!automaticCenterOfMass_) ResetCenterOfMass();
    // Stored directly because SetCenterOfMass() would switch automatic mode off. The value has no
    // effect on centerOfMass() in this mode, but is written out again on the next save.
    centerOfMass_ = com;
  } else {
    SetCenterOfMass(com);
  }
}

}  // namespace dm
