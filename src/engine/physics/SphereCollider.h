/*
 * Declares a sphere collider whose radius goes into the built shape, while its centre is handed
 * out separately through shapeCenter.
 */
#pragma once
// A sphere; a non-uniform scale takes its largest axis.
#include "engine/core/ComponentRegistry.h"
#include "engine/physics/Collider.h"

namespace dm {

class SphereCollider : public Collider {
  DM_COMPONENT(SphereCollider)

 public:
  const glm::vec3& center() const { return center_; }
  float radius() const { return radius_; }
  void SetCenter(const glm::vec3& center);
  void SetRadius(float radius);

  void Fields(FieldVisitor& visitor) override;
  // The convex flag changes nothing here, as a sphere is convex anyway.
  std::unique_ptr<detail::ColliderShape> CreateShape(const glm::vec3& scale, bool convex) const override;
  glm::vec3 shapeCenter() const override { return center_; }

 private:
  glm::vec3 center_{0.0f};
  float radius_ = 0.5f;
};

}  // namespace dm
