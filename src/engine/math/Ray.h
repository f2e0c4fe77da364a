#pragma once
#include <glm/geometric.hpp>
#include <glm/vec3.hpp>

namespace dm {

// A half-line from `origin` along `direction` (kept unit length).
struct Ray {
  glm::vec3 origin{0.0f};
  glm::vec3 direction{0.0f, 0.0f, 1.0f};

  Ray() = default;
  // A zero direction keeps the default (+z) rather than turning into NaN.
  Ray(const glm::vec3& o, const glm::vec3& d) : origin(o) {
    const float length = glm::length(d);
    if (length > 1e-12f) direction = d / length;
  }
  glm::vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace dm
