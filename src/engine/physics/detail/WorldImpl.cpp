/*
 * Mirrors colliders, rigid bodies and wheels into a Bullet world and advances it one step at a
 * time. Components that appear or change are mostly queued or flagged, and the next Sync attaches
 * them and hands flagged bodies and vehicles on for rebuilding, so structural work gathers at the
 * start of a step. Removal acts at once, because a component or its shape may be freed before
 * another step runs. Component and PhysicsObject point at each other (owner and object_ one way,
 * collider, children and wheels the other), and both ends must change together. A step then runs
 * Sync, PreStep, Bullet, WriteBack and the events, in that order.
 */
#include "engine/physics/detail/WorldImpl.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"
#include "engine/physics/detail/ColliderShape.h"
#include "engine/physics/detail/Vehicle.h"

namespace dm::detail {

// These are defaulted here, where ColliderShape and Vehicle are complete types, because the
// unique_ptr members need that to delete them.
PhysicsObject::PhysicsObject() = default;
PhysicsObject::~PhysicsObject() = default;
ColliderState::ColliderState() = default;
ColliderState::~ColliderState() = default;

// With three children, index 1 gives the second collider, while -1 or 7 gives the first. A body
// without children gives null.
Collider* PhysicsObject::ColliderAt(int childIndex) const {
  if (kind != ObjectKind::Body) return collider;
  if (children.empty()) return nullptr;
  // A triangle mesh inside a compound reports triangle numbers; fall back to the first child.
  if (childIndex >= 0 && childIndex < static_cast<int>(children.size())) return children[static_cast<size_t>(childIndex)];
  return children.front();
}

namespace {

// Bullet's default pools (4,096 contact manifolds and collision algorithms, about 4 MiB)
// are sized for large worlds; a stage has a few hundred touching pairs at most. Past the
// pool Bullet allocates from the heap, so a smaller pool never fails.
btDefaultCollisionConstructionInfo PoolSizes() {
  btDefaultCollisionConstructionInfo info;
  info.m_defaultMaxPersistentManifoldPoolSize = 512;
  info.m_defaultMaxCollisionAlgorithmPoolSize = 512;
  return info;
}

}  // namespace

WorldImpl::WorldImpl()
    : config_(std::make_unique<btDefaultCollisionConfiguration>(PoolSizes())),
      dispatcher_(std::make_unique<btCollisionDispatcher>(config_.get())),
      broadphase_(std::make_unique<btDbvtBroadphase>()),
      solver_(std::make_unique<btSequentialImpulseConstraintSolver>()),
      world_(std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(),
                                                        config_.get())) {
  InstallChildShapeFilter();
  // The pair cache keeps only this pointer, so filter_ has to stay alive as long as the world asks
  // about pairs.
  world_->getPairCache()->setOverlapFilterCallback(&filter_);
  // Static objects sleep in Bullet; we refresh the boxes of objects we move ourselves.
  world_->setForceUpdateAllAabbs(false);
  // Push overlapping bodies apart without giving them speed: otherwise a bus that meets a
  // wall at walking pace bounces back from it.
  world_->getSolverInfo().m_splitImpulse = true;
  // Bullet uses the split impulse only for contacts whose signed distance is not above this
  // threshold, so a huge value applies it at every depth rather than to deep overlaps alone.
  world_->getSolverInfo().m_splitImpulsePenetrationThreshold = BT_LARGE_FLOAT;
  // These copies are what Sync and Step compare against to notice a change. Starting from the
  // current values spares the first step a needless refresh.
  gravity_ = Physics::gravity();
  world_->setGravity(ToBt(gravity_));
  stepDt_ = Time::fixedDeltaTime();
  matrixVersion_ = Physics::layerMatrixVersion();
}

WorldImpl::~WorldImpl() {
  // The events hold shared references to colliders and bodies, so they are let go while the object
  // list is still whole.
  events_.Clear();
  for (auto& o : objects_) {
    // The vehicle refers to both the chassis and the world, so it goes before either.
    o->vehicle.reset();
    RemoveFromWorld(*o);
  }
  // Components outlive nothing here (the runtime tears objects down first), but be safe.
  for (auto& o : objects_) {
    // A null owner makes a later Detach or DetachWheel return early instead of following a pointer
    // to a freed object.
    for (Collider* c : o->children) c->physicsState().owner = nullptr;
    if (o->collider != nullptr) o->collider->physicsState().owner = nullptr;
    for (WheelCollider* w : o->wheels) w->physicsState().owner = nullptr;
  }
  objects_.clear();
}

void WorldImpl::Step(float dt) {
  if (dt != stepDt_) {
    stepDt_ = dt;
    for (auto& o : objects_) {
      if (o->kind == ObjectKind::Body) ApplyBodySettings(*o);
    }
  }
  Sync();
  PreStep(dt);
  // Zero substeps puts Bullet in variable-step mode: it simulates exactly one step of dt, with no
  // accumulator and no interpolated poses.
  world_->stepSimulation(dt, 0, dt);
  WriteBack(dt);
  ++steps_;
  // The pairs are gathered before a handler runs. Colliders that a handler queues wait for the
  // next Sync.
  events_.Collect(*dispatcher_);
  events_.Dispatch();
}

void WorldImpl::Sync() {
  if (Physics::layerMatrixVersion() != matrixVersion_) {
    matrixVersion_ = Physics::layerMatrixVersion();
    ReaddAll();
  }
  if (Physics::gravity() != gravity_) {
    gravity_ = Physics::gravity();
    world_->setGravity(ToBt(gravity_));
    for (auto& o : objects_) {
      if (o->kind == ObjectKind::Body) ApplyBodySettings(*o);
    }
  }

  // Newly enabled colliders and wheels; attaching may queue nothing further.
  std::vector<Collider*> colliders;
  // Swapping empties the member list first, so anything queued while attaching goes to the next
  // Sync and cannot disturb this loop. Attaching also precedes the object loop, so a body that
  // gains a collider here reaches SyncBody already marked dirty.
  colliders.swap(pendingColliders_);
  for (Collider* c : colliders) {
    c->physicsState().pending = false;
    Attach(*c);
  }
  std::vector<WheelCollider*> wheels;
  wheels.swap(pendingWheels_);
  for (WheelCollider* w : wheels) {
    w->physicsState().pending = false;
    AttachWheel(*w);
  }

  // Reattaching waits until the loop is over because Detach deletes the object and moves the last
  // one into its slot, which would make the loop skip that one.
  std::vector<Collider*> reattach;
  for (size_t i = 0; i < objects_.size(); ++i) {
    PhysicsObject& o = *objects_[i];
    if (o.kind == ObjectKind::Body) {
      SyncBody(o);
    } else if (!SyncStandalone(o)) {
      reattach.push_back(o.collider);
    }
  }
  for (Collider* c : reattach) {
    Detach(*c);
    Attach(*c);
  }
  for (auto& o : objects_) {
    if (o->kind == ObjectKind::Body && o->vehicleDirty) RebuildVehicle(*o);
  }
}

// ---- objects ---------------------------------------------------------------------------

PhysicsObject* WorldImpl::NewObject(ObjectKind kind) {
  auto o = std::make_unique<PhysicsObject>();
  o->kind = kind;
  o->index = static_cast<int>(objects_.size());
  // The raw pointer stays valid when the vector grows, since only the unique_ptr moves.
  PhysicsObject* raw = o.get();
  objects_.push_back(std::move(o));
  return raw;
}

// Removes in constant time by swapping with the last slot, so list order is not kept. Deleting
// slot 1 of 5 moves the object from slot 4 to slot 1 and sets its index to 1. The pointer is dead
// afterwards.
void WorldImpl::DeleteObject(PhysicsObject* o) {
  RemoveFromWorld(*o);
  const int index = o->index;
  if (index < 0 || index >= static_cast<int>(objects_.size()) || objects_[static_cast<size_t>(index)].get() != o) return;
  if (index != static_cast<int>(objects_.size()) - 1) {
    std::swap(objects_[static_cast<size_t>(index)], objects_.back());
    objects_[static_cast<size_t>(index)]->index = index;
  }
  objects_.pop_back();
}

void WorldImpl::AddToWorld(PhysicsObject& o) {
  if (o.inWorld || !o.object) return;
  // The upcast gives null for a trigger's plain collision object. Group and mask are the same for
  // every object, which leaves the layer decision to the pair filter.
  if (btRigidBody* rb = o.rigid()) {
    world_->addRigidBody(rb, kGroup, kMask);
  } else {
    world_->addCollisionObject(o.object.get(), kGroup, kMask);
  }
  o.inWorld = true;
}

void WorldImpl::RemoveFromWorld(PhysicsObject& o) {
  if (!o.inWorld) return;
  if (btRigidBody* rb = o.rigid()) {
    world_->removeRigidBody(rb);
  } else {
    world_->removeCollisionObject(o.object.get());
  }
  o.inWorld = false;
}

// Bullet keeps pairs it has already accepted, so a changed layer matrix takes effect only once
// objects leave and re-enter the broadphase. Bodies are just flagged, as SyncBody visits them
// later in the same Sync.
void WorldImpl::ReaddAll() {
  for (auto& o : objects_) {
    if (o->kind == ObjectKind::Body) {
      o->structureDirty = true;
    } else if (o->inWorld) {
      RemoveFromWorld(*o);
      AddToWorld(*o);
    }
  }
}

// Walks from the object itself up to the root and returns the nearest body that has a Bullet
// object. A body without one is passed over, so its colliders go to the next body above.
Rigidbody* WorldImpl::FindBody(const GameObject* go) {
  for (const Transform* t = go != nullptr ? go->transform() : nullptr; t != nullptr; t = t->parent()) {
    for (const auto& c : t->gameObject()->components()) {
      auto* rb = dynamic_cast<Rigidbody*>(c.get());
      if (rb != nullptr && !rb->IsDestroyed() && rb->object_ != nullptr) return rb;
    }
  }
  return nullptr;
}

// A Pose has no scale; EnsureShape passes the scale into the shape instead.
Pose WorldImpl::ShapeWorldPose(const Collider& c) {
  const Transform* t = c.transform();
  return {t->TransformPoint(c.shapeCenter()), t->rotation()};
}

// Rebuilds only when the shape is missing, dirty, of the other convexity, or scaled differently by
// 1e-5 or more on some axis: going from 1 to 1.000005 keeps it, 1 to 1.00002 does not. Replacing
// st.shape frees the old one, so nothing in Bullet may go on using that pointer. A failed creation
// leaves null and is tried again on the next call.
bool WorldImpl::EnsureShape(Collider& c, bool convex) {
  ColliderState& st = c.physicsState();
  const glm::vec3 scale = c.transform()->lossyScale();
  const bool sameScale = glm::all(glm::lessThan(glm::abs(scale - st.shapeScale), glm::vec3(1e-5f)));
  if (st.shape && !st.shapeDirty && st.shapeConvex == convex && sameScale) return true;
  st.shape = c.CreateShape(scale, convex);
  st.shapeScale = scale;
  st.shapeConvex = convex;
  st.shapeDirty = false;
  if (st.shape) st.shape->shape->setUserPointer(&c);
  return st.shape != nullptr;
}

// ---- colliders -------------------------------------------------------------------------

void WorldImpl::QueueCollider(Collider& c) {
  ColliderState& st = c.physicsState();
  // The flag keeps a collider in the queue at most once.
  if (st.pending) return;
  st.pending = true;
  pendingColliders_.push_back(&c);
}

void WorldImpl::AddCollider(Collider& c) {
  c.physicsState().registered = true;
  QueueCollider(c);
}

void WorldImpl::RemoveCollider(Collider& c) {
  ColliderState& st = c.physicsState();
  if (st.pending) {
    // Sync dereferences the queued pointers, so a collider that is going away must not stay in the
    // list.
    pendingColliders_.erase(std::remove(pendingColliders_.begin(), pendingColliders_.end(), &c), pendingColliders_.end());
    st.pending = false;
  }
  Detach(c);
  st.registered = false;
}

void WorldImpl::RefreshCollider(Collider& c) {
  ColliderState& st = c.physicsState();
  // Set even for an unregistered collider, so that its shape is rebuilt when it is next attached.
  // A registered one is out of the world until the next Sync.
  st.shapeDirty = true;
  if (!st.registered) return;
  Detach(c);
  QueueCollider(c);
}

void WorldImpl::Attach(Collider& c) {
  ColliderState& st = c.physicsState();
  if (!st.registered || st.owner != nullptr) return;
  // The layer becomes a shift count for a 32-bit mask, so it must stay within 0 to 31: 40 becomes
  // 31 and -1 becomes 0.
  st.layer = std::clamp(c.gameObject()->layer(), 0, 31);
  Rigidbody* rb = FindBody(c.gameObject());
  // Triggers are tested first because they never join a body's compound, even when they ride one.
  if (c.isTrigger()) {
    AttachStandalone(c, ObjectKind::Trigger, rb);
  } else if (rb != nullptr) {
    PhysicsObject* body = rb->object_;
    st.owner = body;
    // The size before the push is the new child's index. The compound itself is left alone until
    // the rebuild.
    st.childIndex = static_cast<int>(body->children.size());
    body->children.push_back(&c);
    body->structureDirty = true;
  } else {
    AttachStandalone(c, ObjectKind::Solid, nullptr);
  }
}

void WorldImpl::AttachStandalone(Collider& c, ObjectKind kind, Rigidbody* rb) {
  ColliderState& st = c.physicsState();
  if (!EnsureShape(c, kind == ObjectKind::Trigger)) return;  // nothing to collide with; stays inert
  PhysicsObject* o = NewObject(kind);
  o->collider = &c;
  o->gameObject = c.gameObject();
  o->rigidbody = rb;
  o->layer = st.layer;
  o->layerBits = 1u << st.layer;
  st.pose = ShapeWorldPose(c);
  st.seenVersion = c.transform()->version();
  o->seenVersion = st.seenVersion;
  st.parent = c.transform()->parent();
  btCollisionShape* shape = st.shape->shape.get();
  if (kind == ObjectKind::Solid) {
    btRigidBody::btRigidBodyConstructionInfo info(0.0f, nullptr, shape, btVector3(0, 0, 0));
    info.m_friction = kFriction;
    // With no motion state, Bullet takes the starting pose from here; the zero mass makes the body
    // static.
    info.m_startWorldTransform = ToBt(st.pose);
    o->object = std::make_unique<btRigidBody>(info);
  } else {
    o->object = std::make_unique<btCollisionObject>();
    o->object->setCollisionShape(shape);
    o->object->setWorldTransform(ToBt(st.pose));
    o->object->setCollisionFlags(btCollisionObject::CF_NO_CONTACT_RESPONSE |
                                 (rb != nullptr ? btCollisionObject::CF_KINEMATIC_OBJECT
                                                : btCollisionObject::CF_STATIC_OBJECT));
  }
  // The user pointer and layerBits must be in place before AddToWorld, since the broadphase may
  // consult the pair filter as soon as the object is added.
  o->object->setUserPointer(o);
  st.owner = o;
  st.childIndex = -1;
  AddToWorld(*o);
  // Bullet skips a pair when both sides are inactive, so a sleeping trigger is tested only against
  // something awake.
  if (kind == ObjectKind::Trigger) {
    // A trigger riding a body is checked every step; a standing one only against movers.
    o->object->forceActivationState(rb != nullptr ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
  }
}

void WorldImpl::Detach(Collider& c) {
  ColliderState& st = c.physicsState();
  PhysicsObject* o = st.owner;
  if (o == nullptr) return;
  if (o->kind == ObjectKind::Body) {
    // Out of the compound at once: the shape may be freed before the next rebuild.
    if (o->compound && st.shape) o->compound->removeChildShape(st.shape->shape.get());
    // Bullet fills the gap with its last child while this list closes up in order: removing A from
    // A, B, C, D leaves D, B, C there and B, C, D here. The rebuild requested by structureDirty
    // brings the two back into line before indices are used in a step.
    auto& kids = o->children;
    kids.erase(std::remove(kids.begin(), kids.end(), &c), kids.end());
    for (size_t i = 0; i < kids.size(); ++i) kids[i]->physicsState().childIndex = static_cast<int>(i);
    o->structureDirty = true;
  } else {
    DeleteObject(o);
  }
  st.owner = nullptr;
  st.childIndex = -1;
}

// ---- bodies ----------------------------------------------------------------------------

void WorldImpl::AddBody(Rigidbody& rb) {
  if (rb.object_ != nullptr) return;
  PhysicsObject* o = NewObject(ObjectKind::Body);
  o->rigidbody = &rb;
  o->compound = std::make_unique<btCompoundShape>();
  // Bullet treats zero mass as static, so a mass of 0 is raised to 1e-7 to keep the body dynamic.
  const float mass = std::max(rb.mass(), 1e-7f);
  btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, o->compound.get(), btVector3(mass, mass, mass));
  info.m_friction = kFriction;
  o->object = std::make_unique<btRigidBody>(info);
  o->object->setUserPointer(o);
  // Restores the velocities that RemoveBody saved, so motion survives disabling and enabling the
  // body.
  o->rigid()->setLinearVelocity(ToBt(rb.velocity_));
  o->rigid()->setAngularVelocity(ToBt(rb.angularVelocity_));
  o->structureDirty = true;
  // Must be set before the loops below, because FindBody ignores a body whose object_ is null.
  rb.object_ = o;

  // Colliders and wheels below that now belong to this body rather than to what was above.
  for (Collider* c : rb.gameObject()->GetComponentsInChildren<Collider>()) {
    ColliderState& st = c->physicsState();
    // Pending colliders look up their body when attached anyway, and those under a nearer body
    // stay with it.
    if (!st.registered || st.pending || FindBody(c->gameObject()) != &rb) continue;
    Detach(*c);
    QueueCollider(*c);
  }
  for (WheelCollider* w : rb.gameObject()->GetComponentsInChildren<WheelCollider>()) {
    WheelState& st = w->physicsState();
    if (!st.registered || st.pending || FindBody(w->gameObject()) != &rb) continue;
    DetachWheel(*w);
    QueueWheel(*w);
  }
}

void WorldImpl::RemoveBody(Rigidbody& rb) {
  PhysicsObject* o = rb.object_;
  if (o == nullptr) return;
  rb.velocity_ = ToGlm(o->rigid()->getLinearVelocity());
  rb.angularVelocity_ = ToGlm(o->rigid()->getAngularVelocity());
  // Its colliders fall back to the body above, or become static, at the next sync.
  const auto children = o->children;
  o->children.clear();
  for (Collider* c : children) {
    c->physicsState().owner = nullptr;
    c->physicsState().childIndex = -1;
    QueueCollider(*c);
  }
  // Collected first because Detach deletes from objects_, which must not change during the loop
  // over it.
  std::vector<Collider*> riders;
  for (auto& other : objects_) {
    if (other->kind == ObjectKind::Trigger && other->rigidbody == &rb) riders.push_back(other->collider);
  }
  for (Collider* c : riders) {
    Detach(*c);
    QueueCollider(*c);
  }
  // A copy, because DetachWheel erases from o->wheels.
  const auto wheels = o->wheels;
  for (WheelCollider* w : wheels) {
    DetachWheel(*w);
    QueueWheel(*w);
  }
  o->vehicle.reset();
  // Cleared so that FindBody passes this body over when the queued colliders and wheels are
  // attached again.
  rb.object_ = nullptr;
  DeleteObject(o);
}

void WorldImpl::RefreshBody(Rigidbody& rb) {
  if (rb.object_ != nullptr) rb.object_->structureDirty = true;
}

// ---- wheels ----------------------------------------------------------------------------

void WorldImpl::QueueWheel(WheelCollider& w) {
  WheelState& st = w.physicsState();
  if (st.pending) return;
  st.pending = true;
  pendingWheels_.push_back(&w);
}

void WorldImpl::AddWheel(WheelCollider& w) {
  w.physicsState().registered = true;
  QueueWheel(w);
}

void WorldImpl::RemoveWheel(WheelCollider& w) {
  WheelState& st = w.physicsState();
  if (st.pending) {
    pendingWheels_.erase(std::remove(pendingWheels_.begin(), pendingWheels_.end(), &w), pendingWheels_.end());
    st.pending = false;
  }
  DetachWheel(w);
  st.registered = false;
}

void WorldImpl::AttachWheel(WheelCollider& w) {
  WheelState& st = w.physicsState();
  if (!st.registered || st.owner != nullptr) return;
  Rigidbody* rb = FindBody(w.gameObject());
  if (rb == nullptr) return;  // a wheel needs a body above it; a body added later adopts it
  PhysicsObject* o = rb->object_;
  // Wheels join in queue order, and that order is kept in the list.
  o->wheels.push_back(&w);
  o->vehicleDirty = true;
  st.owner = o;
}

// The Bullet vehicle is not touched here; vehicleDirty makes the next Sync rebuild it from the
// remaining wheels. Until then the wheel has no valid index, hence -1.
void WorldImpl::DetachWheel(WheelCollider& w) {
  WheelState& st = w.physicsState();
  PhysicsObject* o = st.owner;
  if (o == nullptr) return;
  o->wheels.erase(std::remove(o->wheels.begin(), o->wheels.end(), &w), o->wheels.end());
  o->vehicleDirty = true;
  st.owner = nullptr;
  st.vehicleIndex = -1;
}

}  // namespace dm::detail
