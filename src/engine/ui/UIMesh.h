#pragma once
// Triangles of one widget in its local space, with texture coordinates (v = 0 at the
// bottom of the picture) and vertex colours; the UI renderer moves them to the screen.
#include <cstdint>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/math/Color.h"
#include "engine/math/Rect.h"

namespace dm {

struct UIVertex {
  glm::vec3 position{0.0f};
  glm::vec2 uv{0.0f};
  Color color{1.0f};
};

struct UIMesh {
  std::vector<UIVertex> vertices;
  std::vector<std::uint32_t> indices;

  void Clear() {
    vertices.clear();
    indices.clear();
  }
  bool empty() const { return indices.empty(); }
  // An axis-aligned quad: `area` in local units, `uv` the matching texture rectangle.
  void AddQuad(const Rect& area, const Rect& uv, const Color& color);
  // A triangle fan around vertex 0 of `points` (convex polygon).
  void AddFan(const std::vector<UIVertex>& points);
};

}  // namespace dm
