/*
 * Keeps Bullet's bodies and the engine's transforms in step. SyncBody and SyncStandalone carry
 * changes towards Bullet: they compare each transform's version with the last one seen and move,
 * rebuild or reattach what differs. WriteBack carries simulated poses the other way and records
 * the new versions, so its own writes are not taken for moves by game code. Bullet places a body
 * at its centre of mass, a Transform at the object's origin, so body poses cross over through
 * ComFrame and BodyPose with the stored o.com. Changes too deep for an update in place set
 * structureDirty, which SyncBody answers with RebuildBody.
 */
#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"
#include "engine/physics/detail/ColliderShape.h"
#include "engine/physics/detail/Vehicle.h"
#include "engine/physics/detail/WorldImpl.h"

namespace dm::detail {
namespace {

// Our drag shrinks velocity by (1 - c * dt) per step, Bullet's damping d by (1 - d)^dt.
// d = 1 - (1 - c * dt)^(1 / dt) matches that step for step (1 - e^-c only on average).
float DampingFromDrag(float drag, float dt) {
  // With drag 1 and dt 0.02, keep is 0.98 and the result 1 - 0.98^50, about 0.636; Bullet then
  // scales by 0.364^0.02, which is 0.98 again.
  if (drag <= 0.0f || dt <= 0.0f) return 0.0f;
  const float keep = 1.0f - drag * dt;
  // From drag * dt = 1 on, one step takes all the velocity. A negative keep raised to a fractional
  // power would give NaN.
  if (keep <= 0.0f) return 1.0f;
  return std::clamp(1.0f - std::pow(keep, 1.0f / dt), 0.0f, 1.0f);
}

// Slow enough to fall asleep: about what a body at rest jitters with.
constexpr float kSleepLinear = 0.1f;
constexpr float kSleepAngular = 0.1f;

// The tolerance keeps rounding noise in a composed world scale from causing a costly rebuild.
bool SameScale(const glm::vec3& a, const glm::vec3& b) {
  return glm::all(glm::lessThan(glm::abs(a - b), glm::vec3(1e-5f)));
}

// The centre is given in body space, so it turns with the pose: a body at (5,0,0) turned 90
// degrees about z with its centre at (1,0,0) gets a frame at (5,1,0).
btTransform ComFrame(const Pose& pose, const glm::vec3& com) {
  return ToBt(pose) * btTransform(btQuaternion::getIdentity(), ToBt(com));
}

// Undoes ComFrame, but only with the same centre the frame was made with; another one shifts the
// object by the difference.
Pose BodyPose(const btTransform& comFrame, const glm::vec3& com) {
  const glm::quat rotation = ToGlm(comFrame.getRotation());
  return {ToGlm(comFrame.getOrigin()) - rotation * com, rotation};
}

}  // namespace

void WorldImpl::ApplyBodySettings(PhysicsObject& o) {
  const Rigidbody& rb = *o.rigidbody;
  btRigidBody* body = o.rigid();
  // The damping is worked out for stepDt_, so it holds only as long as the step keeps that length.
  body->setDamping(DampingFromDrag(rb.drag_, stepDt_), DampingFromDrag(rb.angularDrag_, stepDt_));
  if (rb.useGravity_ && !o.kinematic) {
    body->setFlags(body->getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
    body->setGravity(ToBt(gravity_));
  } else {
    // The flag stops Bullet from handing the world's gravity to the body when it is added; the
    // zero vector clears what it already got.
    body->setFlags(body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    body->setGravity(btVector3(0, 0, 0));
  }
  const int c = rb.constraints_;
  using namespace RigidbodyConstraints;
  // A factor of 0 cancels what forces and impulses do along that world axis.
  body->setLinearFactor(btVector3((c & FreezePositionX) ? 0 : 1, (c & FreezePositionY) ? 0 : 1, (c & FreezePositionZ) ? 0 : 1));
  body->setAngularFactor(btVector3((c & FreezeRotationX) ? 0 : 1, (c & FreezeRotationY) ? 0 : 1, (c & FreezeRotationZ) ? 0 : 1));
  body->setSleepingThresholds(kSleepLinear, kSleepAngular);
}

// Rebuilds shape, mass and frame around the same btRigidBody, so its velocities can carry over.
// The body is out of the world meanwhile, because Bullet sorts a body by its flags and filters at
// the moment it is added.
void WorldImpl::RebuildBody(PhysicsObject& o) {
  Rigidbody& rb = *o.rigidbody;
  btRigidBody* body = o.rigid();
  const Transform* tr = rb.transform();
  const bool wasInWorld = o.inWorld;
  // Read before the frame is replaced: the velocity correction at the end needs the old centre.
  const btVector3 oldComWorld = body->getCenterOfMassPosition();
  btVector3 linear = body->getLinearVelocity();
  const btVector3 angular = body->getAngularVelocity();
  RemoveFromWorld(o);
  o.kinematic = rb.isKinematic_;

  const Pose pose{tr->position(), tr->rotation()};
  // For a unit quaternion the conjugate is the inverse, so this turns world directions into body
  // space.
  const glm::quat toBody = glm::conjugate(pose.rotation);
  std::vector<Collider*> kept;
  kept.reserve(o.children.size());
  for (Collider* c : o.children) {
    ColliderState& st = c->physicsState();
    if (!EnsureShape(*c, !o.kinematic)) {  // nothing to collide with: inert until refreshed
      st.owner = nullptr;
      st.childIndex = -1;
      continue;
    }
    const Pose world = ShapeWorldPose(*c);
    st.pose = {toBody * (world.position - pose.position), glm::normalize(toBody * world.rotation)};
    st.seenVersion = c->transform()->version();
    // The layer becomes a bit of a 32-bit mask below, so it must stay within 0 to 31.
    st.layer = std::clamp(c->gameObject()->layer(), 0, 31);
    kept.push_back(c);
  }
  o.children = std::move(kept);
  // Has to follow the loop: it weighs the fresh poses and shapes of the colliders that were kept.
  const glm::vec3 com = CenterOfMass(o);

  auto compound = std::make_unique<btCompoundShape>(true, static_cast<int>(o.children.size()));
  o.layerBits = 0;
  for (size_t i = 0; i < o.children.size(); ++i) {
    ColliderState& st = o.children[i]->physicsState();
    // The compound's origin is the centre of mass, so each child moves back by it: equal boxes at
    // x = 0 and 2 have their centre at 1 and sit at -1 and 1.
    compound->addChildShape(btTransform(ToBt(st.pose.rotation), ToBt(st.pose.position - com)), st.shape->shape.get());
    // Child i of the compound is o.children[i]; MoveChildren relies on this order.
    st.childIndex = static_cast<int>(i);
    o.layerBits |= 1u << st.layer;
  }
  body->setCollisionShape(compound.get());
  o.compound = std::move(compound);  // the old one goes now that nothing points at it

  int flags = body->getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
  if (o.kinematic) {
    body->setMassProps(0.0f, btVector3(0, 0, 0));
    flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
  } else {
    // Bullet takes a mass of 0 for an immovable body, so a dynamic one keeps at least a tiny mass.
    const float mass = std::max(rb.mass_, 1e-7f);
    btVector3 inertia(mass, mass, mass);
    inertia /= 6.0f;  // a unit cube when there is no shape
    if (!o.children.empty()) o.compound->calculateLocalInertia(mass, inertia);
    body->setMassProps(mass, inertia);
  }
  // Set after setMassProps, which marks a body of mass 0 as static by itself; writing the flags
  // now leaves a kinematic body kinematic only.
  body->setCollisionFlags(flags);
  body->updateInertiaTensor();

  const btTransform frame = ComFrame(pose, com);
  body->setWorldTransform(frame);
  // Bullet derives a kinematic body's velocity from the gap between these two frames. Setting both
  // makes the rebuild count as no motion.
  body->setInterpolationWorldTransform(frame);
  o.com = com;
  AddToWorld(o);
  ApplyBodySettings(o);
  if (o.kinematic) {
    body->setLinearVelocity(btVector3(0, 0, 0));
    body->setAngularVelocity(btVector3(0, 0, 0));
    body->forceActivationState(DISABLE_DEACTIVATION);
  } else {
    // The centre of mass moved: its velocity picks up the turn about the old one.
    if (wasInWorld) linear += angular.cross(frame.getOrigin() - oldComWorld);
    body->setLinearVelocity(linear);
    body->setAngularVelocity(angular);
    // A body with wheels must not fall asleep, or it would stop answering its vehicle.
    body->forceActivationState(o.wheels.empty() ? ACTIVE_TAG : DISABLE_DEACTIVATION);
    body->activate(true);
  }
  body->setInterpolationLinearVelocity(body->getLinearVelocity());
  body->setInterpolationAngularVelocity(body->getAngularVelocity());
  // The pose was just read from the transform, so SyncBody need not apply it again.
  o.seenVersion = tr->version();
  o.structureDirty = false;
  if (!o.wheels.empty()) o.vehicleDirty = true;
}

// Unless a centre was set by hand, averages the collider positions by volume: volumes 1 and 3 at x
// = 0 and 4 give 3. The floor on the volume lets flat shapes count and prevents a division by
// zero; without colliders the centre is the origin.
glm::vec3 WorldImpl::CenterOfMass(const PhysicsObject& o) {
  const Rigidbody& rb = *o.rigidbody;
  if (!rb.automaticCenterOfMass_) return rb.centerOfMass_;
  glm::vec3 weighted(0.0f);
  float volume = 0.0f;
  for (const Collider* c : o.children) {
    const ColliderState& st = c->physicsState();
    const float v = std::max(st.shape->volume, 1e-9f);
    weighted += st.pose.position * v;
    volume += v;
  }
  return volume > 0.0f ? weighted / volume : glm::vec3(0.0f);
}

// Expects the same children in the same order, with their new poses already in st.pose. A changed
// scale needs RebuildBody instead, as the shape itself differs.
void WorldImpl::MoveChildren(PhysicsObject& o) {
  // The shapes move inside the compound; the body stays in the world with its contacts.
  btRigidBody* body = o.rigid();
  const glm::vec3 com = CenterOfMass(o);
  for (size_t i = 0; i < o.children.size(); ++i) {
    const ColliderState& st = o.children[i]->physicsState();
    // The false puts off the bounds, which are computed once after the loop.
    o.compound->updateChildTransform(static_cast<int>(i), btTransform(ToBt(st.pose.rotation), ToBt(st.pose.position - com)),
                                     false);
  }
  o.compound->recalculateLocalAabb();
  // The object stays where it is while its centre shifts: the pose is taken out with the old
  // centre and put back with the new one.
  if (com != o.com) {
    const btVector3 oldComWorld = body->getCenterOfMassPosition();
    const btTransform frame = ComFrame(BodyPose(body->getWorldTransform(), o.com), com);
    body->setWorldTransform(frame);
    body->setInterpolationWorldTransform(frame);
    if (!o.kinematic) {
      // Keeps the motion of the body's points unchanged: turning at 2 rad/s about z, a centre
      // shifted by 0.5 along x gains 1 along y.
      body->setLinearVelocity(body->getLinearVelocity() + body->getAngularVelocity().cross(frame.getOrigin() - oldComWorld));
    }
    o.com = com;
  }
  // The mass is the same, but the inertia depends on where the shapes sit.
  if (!o.kinematic && !o.children.empty()) {
    const float mass = std::max(o.rigidbody->mass_, 1e-7f);
    btVector3 inertia;
    o.compound->calculateLocalInertia(mass, inertia);
    body->setMassProps(mass, inertia);
    body->updateInertiaTensor();
  }
  if (o.inWorld) world_->updateSingleAabb(body);
}

void WorldImpl::SyncLayers(PhysicsObject& o) {
  if (o.kind == ObjectKind::Body) {
    for (Collider* c : o.children) {
      const int layer = std::clamp(c->gameObject()->layer(), 0, 31);
      if (layer != c->physicsState().layer) o.structureDirty = true;  // the rebuild reads the layers
    }
    return;
  }
  const int layer = std::clamp(o.gameObject->layer(), 0, 31);
  if (layer == o.layer) return;
  o.layer = layer;
  o.collider->physicsState().layer = layer;
  o.layerBits = 1u << layer;
  // Back through the broadphase, so pairs are filtered afresh.
  const int activation = o.object->getActivationState();
  RemoveFromWorld(o);
  AddToWorld(o);
  // Adding an object can change its activation state, so a sleeping one is put back to sleep.
  o.object->forceActivationState(activation);
}

// The order matters: the structure and o.com are settled first, since the pose changes below are
// computed with o.com. A requested move then takes precedence over an edited transform.
void WorldImpl::SyncBody(PhysicsObject& o) {
  Rigidbody& rb = *o.rigidbody;
  Transform* tr = rb.transform();
  SyncLayers(o);

  // Colliders moved, rescaled or taken away below the body.
  std::vector<Collider*> leaving;
  bool childrenMoved = false;
  // When a rebuild is already due, RebuildBody computes the poses itself.
  if (!o.structureDirty) {
    const glm::quat toBody = glm::conjugate(tr->rotation());
    const glm::vec3 bodyPos = tr->position();
    for (Collider* c : o.children) {
      ColliderState& st = c->physicsState();
      const Transform* ct = c->transform();
      if (ct->version() == st.seenVersion) continue;
      st.seenVersion = ct->version();
      if (!ct->IsChildOf(tr)) {
        leaving.push_back(c);
        continue;
      }
      if (!SameScale(ct->lossyScale(), st.shapeScale)) {
        o.structureDirty = true;
        continue;
      }
      const Pose world = ShapeWorldPose(*c);
      const Pose local{toBody * (world.position - bodyPos), glm::normalize(toBody * world.rotation)};
      // A child's version also changes when the body merely carries it along; its pose in body
      // space is then the same and the compound is left alone.
      if (SamePose(local, st.pose)) continue;
      st.pose = local;
      childrenMoved = true;
    }
  }
  // Waits until the loop is over, so o.children is not altered while it is walked, and comes
  // before the structureDirty test, so a flag raised here still counts.
  for (Collider* c : leaving) {
    Detach(*c);
    Attach(*c);
  }
  if (o.structureDirty) {
    RebuildBody(o);
  } else if (childrenMoved) {
    MoveChildren(o);
  }

  btRigidBody* body = o.rigid();
  if (rb.hasMovePosition_ || rb.hasMoveRotation_) {
    const btTransform current = body->getWorldTransform();
    const Pose now = BodyPose(current, o.com);
    // The half that was not requested comes from the body, not from the transform.
    const Pose target{rb.hasMovePosition_ ? rb.movePosition_ : now.position,
                      rb.hasMoveRotation_ ? glm::normalize(rb.moveRotation_) : now.rotation};
    rb.hasMovePosition_ = rb.hasMoveRotation_ = false;
    // Tells WriteBack to copy the pose out even for a kinematic body.
    rb.moved_ = true;
    const btTransform frame = ComFrame(target, o.com);
    body->setWorldTransform(frame);
    // A kinematic body's interpolation frame stays behind, so Bullet sees the distance as motion
    // and gives it a velocity; a dynamic body jumps.
    if (!o.kinematic) {
      body->setInterpolationWorldTransform(frame);
      body->activate(true);
    }
    world_->updateSingleAabb(body);
    // Drops a transform edit made alongside the request, which would otherwise undo the move at
    // the next sync.
    o.seenVersion = tr->version();
    return;
  }
  if (tr->version() == o.seenVersion) return;
  o.seenVersion = tr->version();
  const Pose pose{tr->position(), tr->rotation()};
  // Nothing to do when the body is already there, and a sleeping one is not woken.
  if (SamePose(pose, BodyPose(body->getWorldTransform(), o.com))) return;
  // Moved by code: a dynamic body jumps there keeping its velocity; a kinematic body sweeps
  // there in this step (Bullet derives its velocity from the motion).
  const btTransform frame = ComFrame(pose, o.com);
  body->setWorldTransform(frame);
  if (!o.kinematic) {
    body->setInterpolationWorldTransform(frame);
    body->activate(true);
  }
  world_->updateSingleAabb(body);
}

// False means the collider no longer fits this object: it left its body, came under one, or
// changed scale. The version is marked as seen before that, so a caller that ignores the result
// gets true next time.
bool WorldImpl::SyncStandalone(PhysicsObject& o) {
  // Most objects stand still: look at nothing but their object.
  const Transform* tr = o.gameObject->transform();
  if (tr->version() == o.seenVersion && o.gameObject->layer() == o.layer) return true;
  SyncLayers(o);
  if (tr->version() == o.seenVersion) return true;
  o.seenVersion = tr->version();
  Collider& c = *o.collider;
  ColliderState& st = c.physicsState();
  st.seenVersion = o.seenVersion;
  if (o.rigidbody != nullptr) {
    if (!tr->IsChildOf(o.rigidbody->transform())) return false;
  } else if (tr->parent() != st.parent) {
    // Moved under another parent: maybe under a body now (a body added above is handled
    // when it is added).
    st.parent = tr->parent();
    if (FindBody(c.gameObject()) != nullptr) return false;
  }
  if (!SameScale(tr->lossyScale(), st.shapeScale)) return false;
  const Pose pose = ShapeWorldPose(c);
  if (SamePose(pose, st.pose)) return true;
  st.pose = pose;
  if (o.kind == ObjectKind::Solid && !o.kinematic) {
    // Moved for the first time: from now on it is a kinematic object, so what it runs into
    // is pushed with the speed of its motion rather than popped out of it.
    RemoveFromWorld(o);
    // Switched while the object is out of the world, since the flags count when it is added.
    o.kinematic = true;
    o.object->setCollisionFlags((o.object->getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                                btCollisionObject::CF_KINEMATIC_OBJECT);
    AddToWorld(o);
    o.object->forceActivationState(DISABLE_DEACTIVATION);
  }
  o.object->setWorldTransform(ToBt(pose));
  world_->updateSingleAabb(o.object.get());
  return true;
}

void WorldImpl::RebuildVehicle(PhysicsObject& o) {
  o.vehicleDirty = false;
  // Destroys the old vehicle before the new one is built, so the two never exist together; without
  // wheels, outside the world or when kinematic, the body ends up with none.
  o.vehicle.reset();
  if (o.wheels.empty() || !o.inWorld || o.kinematic) return;
  o.vehicle = std::make_unique<Vehicle>(*world_, o);
  o.rigid()->forceActivationState(DISABLE_DEACTIVATION);  // a parked bus must answer the pedal
}

void WorldImpl::PreStep(float dt) {
  for (auto& o : objects_) {
    if (o->kind != ObjectKind::Body) continue;
    btRigidBody* body = o->rigid();
    // Taken before the step, so it still holds the velocity from before any contact changed it.
    o->preStepVelocity = ToGlm(body->getLinearVelocity());
    if (o->IsDynamic()) {
      const float limit = std::max(o->rigidbody->maxAngularVelocity_, 0.0f);
      const btVector3 w = body->getAngularVelocity();
      // Compares squares to spare a root. A limit of 7 turns (0,10,0) into (0,7,0); a zero vector
      // never passes the test, so it is never normalized.
      if (w.length2() > limit * limit) body->setAngularVelocity(w.normalized() * limit);
    }
    if (o->vehicle) o->vehicle->PreStep(dt);
  }
}

void WorldImpl::WriteBack(float dt) {
  for (auto& o : objects_) {
    if (o->kind != ObjectKind::Body) continue;
    Rigidbody& rb = *o->rigidbody;
    btRigidBody* body = o->rigid();
    // A sleeping body has not moved, and a kinematic one follows its transform unless a move was
    // requested, so neither needs writing.
    const bool write = o->kinematic ? rb.moved_ : body->isActive();
    rb.moved_ = false;
    if (write) {
      Transform* tr = rb.transform();
      const Pose pose = BodyPose(body->getWorldTransform(), o->com);
      tr->SetPositionAndRotation(pose.position, pose.rotation);
      o->seenVersion = tr->version();
      // Moving the parent changed these versions too; noting them spares SyncBody a check of each
      // child.
      for (Collider* c : o->children) c->physicsState().seenVersion = c->transform()->version();
    }
    if (o->vehicle) o->vehicle->PostStep(dt);
  }
}

}  // namespace dm::detail
