/*
 * A plain float rectangle with derived corners and a point test.
 */
#pragma once
#include <glm/vec2.hpp>

namespace dm {

// An axis-aligned rectangle: position is the minimum corner.
struct Rect {
  float x = 0.0f;
  float y = 0.0f;
  float width = 0.0f;
  float height = 0.0f;

  glm::vec2 min() const { return {x, y}; }
  glm::vec2 max() const { return {x + width, y + height}; }
  glm::vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  glm::vec2 size() const { return {width, height}; }
  // The maximum edges are excluded, so rectangles sharing an edge don't both claim a point on it,
  // and a zero width or height contains nothing.
  bool Contains(const glm::vec2& p) const {
    return p.x >= x && p.y >= y && p.x < x + width && p.y < y + height;
  }
};

}  // namespace dm
