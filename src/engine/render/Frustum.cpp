/*
 * Extracts six clip planes from a matrix and tests boxes against them.
 */
#include "engine/render/Frustum.h"

#include <cmath>

namespace dm {

Frustum::Frustum(const glm::mat4& m) {
  const glm::vec4 row0(m[0][0], m[1][0], m[2][0], m[3][0]);
  const glm::vec4 row1(m[0][1], m[1][1], m[2][1], m[3][1]);
  const glm::vec4 row2(m[0][2], m[1][2], m[2][2], m[3][2]);
  const glm::vec4 row3(m[0][3], m[1][3], m[2][3], m[3][3]);
  // A point is inside when clip.x >= -clip.w, so row3 + row0 is positive on the inner side.
  planes_[0] = row3 + row0;
  planes_[1] = row3 - row0;
  planes_[2] = row3 + row1;
  planes_[3] = row3 - row1;
  planes_[4] = row3 + row2;
  planes_[5] = row3 - row2;
}

bool Frustum::Intersects(const Bounds& box) const {
  for (const glm::vec4& p : planes_) {
    // Planes are not normalised, but `reach` and `distance` share the same scale, so the sign of
    // their sum holds.
    const float reach = std::fabs(p.x) * box.extents.x + std::fabs(p.y) * box.extents.y + std::fabs(p.z) * box.extents.z;
    const float distance = p.x * box.center.x + p.y * box.center.y + p.z * box.center.z + p.w;
    if (distance + reach < 0.0f) return false;
  }
  return true;
}

}  // namespace dm
