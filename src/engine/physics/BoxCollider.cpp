/*
 * Holds a box's centre and size and passes real changes on through ShapeChanged. A size that was
 * set or read before Awake takes precedence over fitting the box to the mesh.
 */
#include "engine/physics/BoxCollider.h"

#include "engine/core/GameObject.h"
#include "engine/json/FieldVisitor.h"
#include "engine/physics/detail/ColliderShape.h"
#include "engine/resources/MeshFilter.h"

namespace dm {

void BoxCollider::SetCenter(const glm::vec3& center) {
  if (center == center_) return;
  center_ = center;
  ShapeChanged();
}

void BoxCollider::SetSize(const glm::vec3& size) {
  // Set ahead of the equality test, so that asking for the size it already has also keeps Awake
  // from refitting the box.
  explicitSize_ = true;
  if (size == size_) return;
  size_ = size;
  ShapeChanged();
}

void BoxCollider::Awake() {
  // Added in code to a visible object: wrap its mesh, as an editor would.
  if (explicitSize_) return;
  const auto* filter = GetComponent<MeshFilter>();
  if (filter == nullptr || !filter->mesh || filter->mesh->vertexCount() == 0) return;
  const Bounds b = filter->mesh->bounds();
  center_ = b.center;
  size_ = b.size();
  ShapeChanged();
}

void BoxCollider::Fields(FieldVisitor& visitor) {
  Collider::Fields(visitor);
  glm::vec3 center = center_;
  glm::vec3 size = size_;
  visitor.Field("center", center);
  visitor.Field("size", size);
  if (visitor.IsReading()) {
    SetCenter(center);
    SetSize(size);
  }
}

std::unique_ptr<detail::ColliderShape> BoxCollider::CreateShape(const glm::vec3& scale, bool) const {
  // Only the size goes into the shape; the offset is reported separately by shapeCenter().
  return detail::MakeBoxShape(size_ * scale);
}

}  // namespace dm
