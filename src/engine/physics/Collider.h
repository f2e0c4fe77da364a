#pragma once
// Base of the colliders. A collider on an object with a Rigidbody, or below one, becomes
// part of that body's shape; a collider with no body above it is static (moving it by
// code or tweens still pushes bodies). A trigger detects overlaps instead of colliding;
// trigger events need a rigid body on at least one side.
#include <memory>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/resources/Mesh.h"

namespace dm {

class Rigidbody;

namespace detail {
struct ColliderState;
struct ColliderShape;
class WorldImpl;
}  // namespace detail

class Collider : public Component {
 public:
  Collider();
  ~Collider() override;

  bool isTrigger() const { return isTrigger_; }
  void SetTrigger(bool trigger);

  // The body this collider belongs to; null for a static collider or while disabled.
  Rigidbody* attachedRigidbody() const;
  // World-space box around the collider; empty (at the object's position) while disabled.
  Bounds bounds() const;

  void OnEnable() override;
  void OnDisable() override;
  void Fields(FieldVisitor& visitor) override;

  // The Bullet shape at this lossy scale; `convex` when a moving body needs one. Null when
  // there is nothing to collide with (a mesh collider without a mesh).
  virtual std::unique_ptr<detail::ColliderShape> CreateShape(const glm::vec3& scale, bool convex) const = 0;
  // Where the shape sits in the object's local (scaled) frame.
  virtual glm::vec3 shapeCenter() const { return glm::vec3(0.0f); }

  detail::ColliderState& physicsState() const { return *state_; }

 protected:
  // Subclasses call this when a shape parameter changes.
  void ShapeChanged();

 private:
  bool isTrigger_ = false;
  std::unique_ptr<detail::ColliderState> state_;
};

}  // namespace dm
