/*
 * Keeps a sphere's centre and radius and builds its Bullet shape; both setters report a real
 * change through ShapeChanged.
 */
#include "engine/physics/SphereCollider.h"

#include <algorithm>
#include <cmath>

#include "engine/json/FieldVisitor.h"
#include "engine/physics/detail/ColliderShape.h"

namespace dm {

void SphereCollider::SetCenter(const glm::vec3& center) {
  if (center == center_) return;
  center_ = center;
  ShapeChanged();
}

void SphereCollider::SetRadius(float radius) {
  if (radius == radius_) return;
  radius_ = radius;
  ShapeChanged();
}

void SphereCollider::Fields(FieldVisitor& visitor) {
  Collider::Fields(visitor);
  // Reading fills copies, so loaded values go through the setters and reach ShapeChanged only when
  // they differ.
  glm::vec3 center = center_;
  float radius = radius_;
  visitor.Field("center", center);
  visitor.Field("radius", radius);
  if (visitor.IsReading()) {
    SetCenter(center);
    SetRadius(radius);
  }
}

std::unique_ptr<detail::ColliderShape> SphereCollider::CreateShape(const glm::vec3& scale, bool) const {
  // Mirrored axes count by their size: scale (1, -3, 2) gives 3, so a radius of 0.5 becomes 1.5.
  const float s = std::max({std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)});
  return detail::MakeSphereShape(radius_ * s);
}

}  // namespace dm
