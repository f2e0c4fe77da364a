/*
 * Declares a capsule collider whose setters report changes to physics and whose CreateShape builds
 * the scaled shape.
 */
#pragma once
// A capsule along a local axis (direction 0 = x, 1 = y, 2 = z); height includes both caps.
#include "engine/core/ComponentRegistry.h"
#include "engine/physics/Collider.h"

namespace dm {

class CapsuleCollider : public Collider {
  DM_COMPONENT(CapsuleCollider)

 public:
  const glm::vec3& center() const { return center_; }
  float radius() const { return radius_; }
  float height() const { return height_; }
  int direction() const { return direction_; }
  void SetCenter(const glm::vec3& center);
  void SetRadius(float radius);
  void SetHeight(float height);
  // Values outside 0..2 are clamped to the nearest axis.
  void SetDirection(int direction);

  void Fields(FieldVisitor& visitor) override;
  std::unique_ptr<detail::ColliderShape> CreateShape(const glm::vec3& scale, bool convex) const override;
  glm::vec3 shapeCenter() const override { return center_; }

 private:
  glm::vec3 center_{0.0f};
  // With these defaults the capsule stands upright, and the straight part between its caps is 2 -
  // 2 * 0.5 = 1 long.
  float radius_ = 0.5f;
  float height_ = 2.0f;
  int direction_ = 1;
};

}  // namespace dm
