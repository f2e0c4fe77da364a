#pragma once
// The six planes of a view-projection (GL clip convention, -w <= z <= w) for culling boxes.
#include <glm/mat4x4.hpp>
#include <glm/vec4.hpp>

#include "engine/resources/Mesh.h"

namespace dm {

class Frustum {
 public:
  explicit Frustum(const glm::mat4& viewProjection);
  // False only when the box lies wholly outside one plane.
  bool Intersects(const Bounds& box) const;

 private:
  glm::vec4 planes_[6];
};

}  // namespace dm
