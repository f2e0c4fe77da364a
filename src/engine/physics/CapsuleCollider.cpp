/*
 * Holds a capsule's dimensions in unscaled local units and reports each real change through
 * ShapeChanged. The object's scale enters only in CreateShape, which picks the factors by the
 * capsule's axis.
 */
#include "engine/physics/CapsuleCollider.h"

#include <algorithm>
#include <cmath>

#include "engine/json/FieldVisitor.h"
#include "engine/physics/detail/ColliderShape.h"

namespace dm {

void CapsuleCollider::SetCenter(const glm::vec3& center) {
  if (center == center_) return;
  center_ = center;
  ShapeChanged();
}

void CapsuleCollider::SetRadius(float radius) {
  if (radius == radius_) return;
  radius_ = radius;
  ShapeChanged();
}

void CapsuleCollider::SetHeight(float height) {
  if (height == height_) return;
  height_ = height;
  ShapeChanged();
}

void CapsuleCollider::SetDirection(int direction) {
  // Clamped before the comparison, so 5 counts as 2 and changes nothing on a capsule already along
  // z.
  direction = std::clamp(direction, 0, 2);
  if (direction == direction_) return;
  direction_ = direction;
  ShapeChanged();
}

void CapsuleCollider::Fields(FieldVisitor& visitor) {
  Collider::Fields(visitor);
  // Copies are visited so that the setters can still compare the values read with the old ones and
  // skip needless refreshes.
  glm::vec3 center = center_;
  float radius = radius_;
  float height = height_;
  std::int32_t direction = direction_;
  visitor.Field("center", center);
  visitor.Field("radius", radius);
  visitor.Field("height", height);
  visitor.Field("direction", direction);
  if (visitor.IsReading()) {
    SetCenter(center);
    SetRadius(radius);
    SetHeight(height);
    SetDirection(direction);
  }
}

std::unique_ptr<detail::ColliderShape> CapsuleCollider::CreateShape(const glm::vec3& scale, bool) const {
  // A mirrored object has negative scale factors, which must not make the radius or height
  // negative.
  const glm::vec3 s = glm::abs(scale);
  // The radius follows the larger of the two cross axes, the height the capsule's own axis.
  float across = 0.0f;
  float along = 0.0f;
  switch (direction_) {
    case 0: along = s.x; across = std::max(s.y, s.z); break;
    case 2: along = s.z; across = std::max(s.x, s.y); break;
    default: along = s.y; across = std::max(s.x, s.z); break;
  }
  // Radius 0.5 and height 2 along y at scale (2, 3, 1) give across = 2 and along = 3, so radius 1
  // and height 6.
  return detail::MakeCapsuleShape(radius_ * across, height_ * along, direction_);
}

}  // namespace dm
