#pragma once
// A box of `size` centred at `center` in the object's local frame. Added in code to an
// object with a mesh, it starts fitted to the mesh's bounds.
#include "engine/core/ComponentRegistry.h"
#include "engine/physics/Collider.h"

namespace dm {

class BoxCollider : public Collider {
  DM_COMPONENT(BoxCollider)

 public:
  const glm::vec3& center() const { return center_; }
  const glm::vec3& size() const { return size_; }
  void SetCenter(const glm::vec3& center);
  void SetSize(const glm::vec3& size);

  void Awake() override;
  void Fields(FieldVisitor& visitor) override;
  std::unique_ptr<detail::ColliderShape> CreateShape(const glm::vec3& scale, bool convex) const override;
  glm::vec3 shapeCenter() const override { return center_; }

 private:
  glm::vec3 center_{0.0f};
  glm::vec3 size_{1.0f};
  bool explicitSize_ = false;
};

}  // namespace dm
