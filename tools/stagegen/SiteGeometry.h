#pragma once
// The measures every generated place is built with and the small geometry of its plan, seen
// from above: boxes on the ground, headings, the map's 0.1 grid.
#include <algorithm>
#include <cmath>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "MapBuilder.h"

namespace dm::stagegen {

inline constexpr float kTile = 40.0f;
inline constexpr float kHalfTile = 20.0f;
inline constexpr float kRoadHalf = 10.0f;     // the street's road runs from z -10 to z 10
inline constexpr float kWallThick = 0.6f;
inline constexpr float kWallInset = 0.4f;      // centre of an edge wall inside the ground edge
inline constexpr float kLaneSouth = -3.0f;     // the bus's lane, driving east
inline constexpr float kLaneNorth = 5.5f;      // traffic's lane
inline constexpr float kSlotWidth = 3.8f;
inline constexpr float kSlotLength = 12.0f;
inline constexpr float kBusHalfWidth = 1.25f;
inline constexpr float kBusHalfLength = 5.2f;

struct Box {
  float minX = 0, minZ = 0, maxX = 0, maxZ = 0;
  bool Overlaps(const Box& o, float margin = 0.0f) const {
    return minX - margin < o.maxX && o.minX - margin < maxX && minZ - margin < o.maxZ && o.minZ - margin < maxZ;
  }
  float Distance(glm::vec2 p) const {
    const float dx = std::max({minX - p.x, 0.0f, p.x - maxX});
    const float dz = std::max({minZ - p.y, 0.0f, p.y - maxZ});
    return std::sqrt(dx * dx + dz * dz);
  }
};

// The footprint of a w x l box (l along its own z) at `c` turned by a multiple of 90 degrees.
inline Box Footprint(glm::vec2 c, float width, float length, float yaw) {
  const bool across = std::fmod(std::fabs(NormalizeYaw(yaw) - 90.0f), 180.0f) < 1.0f;
  const float hx = (across ? length : width) * 0.5f, hz = (across ? width : length) * 0.5f;
  return {c.x - hx, c.y - hz, c.x + hx, c.y + hz};
}

inline float YawOf(glm::vec2 from, glm::vec2 to) {
  const glm::vec2 d = to - from;
  return NormalizeYaw(std::atan2(d.x, d.y) * 57.29578f);
}

inline glm::vec3 At(glm::vec2 p, float y = 0.0f) { return {p.x, y, p.y}; }

// Rounds a layout coordinate to the map's 0.1 grid so what is checked is what is stored.
inline float Snap(float v) { return std::round(v * 10.0f) / 10.0f; }
inline glm::vec2 Snap(glm::vec2 p) { return {Snap(p.x), Snap(p.y)}; }

}  // namespace dm::stagegen
