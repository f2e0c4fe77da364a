#pragma once
// The Bullet side of colliders and bodies (internal to the physics module).
//
// Every collision object in the Bullet world is one PhysicsObject:
//   Body     a Rigidbody: a btRigidBody whose compound shape holds the solid colliders on
//            the body's object and its children (child index = index in `children`). The
//            Bullet origin is the centre of mass, so child shapes are offset by -com.
//   Solid    a solid collider with no rigid body above it: a static btRigidBody (mass 0),
//            turned kinematic the first time its transform moves so it pushes correctly.
//   Trigger  one trigger collider: a btCollisionObject without contact response, riding
//            a rigid body (`rigidbody` set) or standing alone.
// The btCollisionObject's user pointer is its PhysicsObject; each shape's user pointer is
// its Collider.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Object.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/detail/BulletConvert.h"

namespace dm {
class Collider;
class GameObject;
class Rigidbody;
class Transform;
class WheelCollider;
}  // namespace dm

namespace dm::detail {

class Vehicle;
struct ColliderShape;

enum class ObjectKind { Body, Solid, Trigger };

struct PhysicsObject {
  PhysicsObject();
  ~PhysicsObject();

  ObjectKind kind = ObjectKind::Solid;
  Rigidbody* rigidbody = nullptr;  // Body: its owner; Trigger: the body it rides on, if any
  Collider* collider = nullptr;    // Solid and Trigger
  GameObject* gameObject = nullptr;  // Solid and Trigger: the collider's object (read every step)
  int layer = 0;                     // Solid and Trigger: its layer when last synced
  std::vector<Collider*> children;  // Body: the compound's colliders, by child index
  std::vector<WheelCollider*> wheels;  // Body: its wheels, in the order they joined
  std::unique_ptr<btCompoundShape> compound;
  std::unique_ptr<btCollisionObject> object;  // a btRigidBody for Body and Solid
  std::unique_ptr<Vehicle> vehicle;
  std::uint32_t layerBits = 0;  // the layers of its colliders
  bool inWorld = false;
  bool kinematic = false;  // Body: isKinematic; Solid: moved at least once
  bool structureDirty = true;  // Body: shapes, mass or flags to rebuild at the next sync
  bool vehicleDirty = false;   // Body: the wheel set changed
  unsigned seenVersion = ~0u;  // transform version when last synced (Body: the body's)
  glm::vec3 com{0.0f};         // Body: centre of mass in the body's frame
  glm::vec3 preStepVelocity{0.0f};
  int index = -1;  // slot in the world's object list

  btRigidBody* rigid() const { return btRigidBody::upcast(object.get()); }
  bool IsTrigger() const { return kind == ObjectKind::Trigger; }
  bool IsDynamic() const { return kind == ObjectKind::Body && !kinematic; }
  // The collider a contact or ray hit on this object belongs to; `childIndex` is the
  // compound child index Bullet reports (ignored for single-collider objects).
  Collider* ColliderAt(int childIndex) const;
};

// Per-collider bookkeeping, owned by the Collider component.
struct ColliderState {
  ColliderState();
  ~ColliderState();

  PhysicsObject* owner = nullptr;  // where its shape lives
  int childIndex = -1;             // index in owner->children for a body's collider
  bool registered = false;         // enabled on an active object
  bool pending = false;            // waiting to be attached at the next sync
  std::unique_ptr<ColliderShape> shape;
  glm::vec3 shapeScale{0.0f};
  bool shapeConvex = false;
  bool shapeDirty = true;
  int layer = 0;
  unsigned seenVersion = ~0u;
  const Transform* parent = nullptr;  // its parent when attached (a new one may mean a new body)
  // Standalone: last synced world pose of the shape. Body child: pose in the body's frame.
  Pose pose;
};

// Per-wheel bookkeeping, owned by the WheelCollider component.
struct WheelState {
  PhysicsObject* owner = nullptr;
  bool registered = false;
  bool pending = false;
  int vehicleIndex = -1;  // wheel index in the Bullet vehicle
  // Results of the last step.
  Pose worldPose;
  bool hasPose = false;
  bool grounded = false;
  float rpm = 0.0f;
  float rotation = 0.0f;  // radians rolled, kept when the vehicle is rebuilt mid-drive
  WheelHit hit;  // its collider is taken from hitCollider when read
  Ref<Collider> hitCollider;
};

}  // namespace dm::detail
