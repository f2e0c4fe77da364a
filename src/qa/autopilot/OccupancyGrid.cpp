/*
 * Marks obstacles as blocked cells on the x/z plane, turns them into a field of distances and
 * tests whether a bus body fits at a pose. Reset sizes the grid, SetBlocked and FillRect then edit
 * the blocked flags alone, and ComputeDistances has to run after the last edit. Distance, and
 * through it PoseFree and BodyClearance, reads the distance field, while Blocked and BlockedAt
 * read the flags directly. Points outside the grid read as blocked, or as distance zero.
 */
#include "qa/autopilot/OccupancyGrid.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/geometric.hpp>

namespace dm::game {

// Guards the divisions and tangents made with a shape: CoverBody divides by halfWidth, and the
// steering limit stays below a quarter turn (about 1.571), where the tangent runs off to infinity.
// A NaN or infinite field fails as well.
bool ShapeUsable(const BusShape& s) {
  const bool finite = std::isfinite(s.halfWidth) && std::isfinite(s.front) && std::isfinite(s.rear) &&
                      std::isfinite(s.wheelbase) && std::isfinite(s.maxSteerRadians) && std::isfinite(s.referenceZ);
  return finite && s.halfWidth >= 0.1f && s.front + s.rear >= 0.5f && s.wheelbase >= 0.5f &&
         s.maxSteerRadians > 0.0f && s.maxSteerRadians < 1.5f;
}

bool PoseFinite(const Pose2& pose) {
  return std::isfinite(pose.x) && std::isfinite(pose.z) && std::isfinite(pose.heading);
}

void OccupancyGrid::Reset(float minX, float minZ, float maxX, float maxZ, float cellSize, bool startBlocked) {
  const bool finite = std::isfinite(minX) && std::isfinite(minZ) && std::isfinite(maxX) && std::isfinite(maxZ) &&
                      std::isfinite(cellSize);
  // An unusable request still leaves a valid grid: one blocked cell at distance zero, so later
  // queries index real storage and report no room.
  usable_ = finite && maxX - minX <= kMaxExtent && maxZ - minZ <= kMaxExtent;
  if (!usable_) {
    cell_ = 1.0f;
    minX_ = 0.0f;
    minZ_ = 0.0f;
    width_ = 1;
    height_ = 1;
    blocked_.assign(1, 1);
    distance_.assign(1, 0.0f);
    return;
  }
  // The floor keeps a zero or negative cell size from reaching the divisions below and in CellOf.
  cell_ = std::max(0.05f, cellSize);
  minX_ = minX;
  minZ_ = minZ;
  width_ = std::max(1, static_cast<int>(std::ceil((maxX - minX) / cell_)));
  height_ = std::max(1, static_cast<int>(std::ceil((maxZ - minZ) / cell_)));
  blocked_.assign(static_cast<size_t>(width_) * static_cast<size_t>(height_), startBlocked ? 1 : 0);
  // Zero everywhere means no clearance anywhere, even with startBlocked false, until
  // ComputeDistances fills in real values.
  distance_.assign(blocked_.size(), 0.0f);
}

bool OccupancyGrid::CellOf(float x, float z, int& cx, int& cz) const {
  // NaN and far-off points land just outside the grid, never in an undefined conversion.
  const auto cellIndex = [](float at, int count) {
    const float f = std::floor(at);
    return std::isfinite(f) ? static_cast<int>(std::clamp(f, -1.0f, static_cast<float>(count))) : -1;
  };
  // Both indices are written even when the result is false; FillRect ignores the result and clamps
  // them itself.
  cx = cellIndex((x - minX_) / cell_, width_);
  cz = cellIndex((z - minZ_) / cell_, height_);
  return cx >= 0 && cz >= 0 && cx < width_ && cz < height_;
}

glm::vec2 OccupancyGrid::CellCentre(int cx, int cz) const {
  return {minX_ + (static_cast<float>(cx) + 0.5f) * cell_, minZ_ + (static_cast<float>(cz) + 0.5f) * cell_};
}

// Cells outside the grid are ignored. The distance field keeps its old values until
// ComputeDistances runs again.
void OccupancyGrid::SetBlocked(int cx, int cz, bool blocked) {
  if (cx < 0 || cz < 0 || cx >= width_ || cz >= height_) return;
  blocked_[static_cast<size_t>(Index(cx, cz))] = blocked ? 1 : 0;
}

bool OccupancyGrid::Blocked(int cx, int cz) const {
  if (cx < 0 || cz < 0 || cx >= width_ || cz >= height_) return true;
  return blocked_[static_cast<size_t>(Index(cx, cz))] != 0;
}

bool OccupancyGrid::BlockedAt(float x, float z) const {
  int cx = 0;
  int cz = 0;
  if (!CellOf(x, z, cx, cz)) return true;
  return Blocked(cx, cz);
}

void OccupancyGrid::FillRect(glm::vec2 centre, glm::vec2 halfExtents, float heading, bool blocked) {
  // Heading 0 faces +z; the rectangle's local x axis is (cos h, -sin h) in (x, z).
  const float c = std::cos(heading);
  const float s = std::sin(heading);
  const glm::vec2 axisX(c, -s);
  const glm::vec2 axisZ(s, c);
  // Half size of the upright box around the turned rectangle, which limits the cells to scan. At
  // heading 0 reachX is halfExtents.x; after a quarter turn it is halfExtents.y.
  const float reachX = std::fabs(c) * halfExtents.x + std::fabs(s) * halfExtents.y;
  const float reachZ = std::fabs(s) * halfExtents.x + std::fabs(c) * halfExtents.y;
  int x0 = 0, z0 = 0, x1 = 0, z1 = 0;
  CellOf(centre.x - reachX, centre.y - reachZ, x0, z0);
  CellOf(centre.x + reachX, centre.y + reachZ, x1, z1);
  // A rectangle wholly off the grid clamps to border cells; the test on each cell's centre below
  // then decides whether they are touched.
  x0 = std::clamp(x0, 0, width_ - 1);
  x1 = std::clamp(x1, 0, width_ - 1);
  z0 = std::clamp(z0, 0, height_ - 1);
  z1 = std::clamp(z1, 0, height_ - 1);
  // A cell counts when any part of it could touch the rectangle: grow it by half a cell.
  const float grow = blocked ? cell_ * 0.5f : 0.0f;
  // Clearing uses no growth, so only cells whose centre lies inside the rectangle are opened. With
  // 0.5 m cells, blocking reaches 0.25 m further out on each side.
  for (int cz = z0; cz <= z1; ++cz) {
    for (int cx = x0; cx <= x1; ++cx) {
      const glm::vec2 d = CellCentre(cx, cz) - centre;
      if (std::fabs(glm::dot(d, axisX)) <= halfExtents.x + grow && std::fabs(glm::dot(d, axisZ)) <= halfExtents.y + grow) {
        blocked_[static_cast<size_t>(Index(cx, cz))] = blocked ? 1 : 0;
      }
    }
  }
}

void OccupancyGrid::ComputeDistances() {
  // Two-pass chamfer transform (orthogonal 1, diagonal sqrt 2), in cells; the grid's border
  // counts as blocked.
  const float inf = std::numeric_limits<float>::max() / 4.0f;
  const float diag = 1.41421356f;
  for (int cz = 0; cz < height_; ++cz) {
    for (int cx = 0; cx < width_; ++cx) {
      const size_t i = static_cast<size_t>(Index(cx, cz));
      distance_[i] = blocked_[i] != 0 ? 0.0f : inf;
      // Steps to the ring of cells just outside the grid: a border cell gets 1, its inner
      // neighbour at most 2. Distance takes one cell off, so border cells end up with no
      // clearance.
      const int edge = std::min(std::min(cx, cz), std::min(width_ - 1 - cx, height_ - 1 - cz)) + 1;
      distance_[i] = std::min(distance_[i], static_cast<float>(edge));
    }
  }
  auto at = [&](int cx, int cz) -> float& { return distance_[static_cast<size_t>(Index(cx, cz))]; };
  // Each pass reads only neighbours it has already settled: this one the left cell and the row
  // before, the next one the mirror image. Together they carry distances in all directions, so the
  // order of both loops matters.
  for (int cz = 0; cz < height_; ++cz) {
    for (int cx = 0; cx < width_; ++cx) {
      float& d = at(cx, cz);
      if (cx > 0) d = std::min(d, at(cx - 1, cz) + 1.0f);
      if (cz > 0) d = std::min(d, at(cx, cz - 1) + 1.0f);
      if (cx > 0 && cz > 0) d = std::min(d, at(cx - 1, cz - 1) + diag);
      if (cx + 1 < width_ && cz > 0) d = std::min(d, at(cx + 1, cz - 1) + diag);
    }
  }
  for (int cz = height_ - 1; cz >= 0; --cz) {
    for (int cx = width_ - 1; cx >= 0; --cx) {
      float& d = at(cx, cz);
      if (cx + 1 < width_) d = std::min(d, at(cx + 1, cz) + 1.0f);
      if (cz + 1 < height_) d = std::min(d, at(cx, cz + 1) + 1.0f);
      if (cx + 1 < width_ && cz + 1 < height_) d = std::min(d, at(cx + 1, cz + 1) + diag);
      if (cx > 0 && cz + 1 < height_) d = std::min(d, at(cx - 1, cz + 1) + diag);
    }
  }
}

float OccupancyGrid::Distance(float x, float z) const {
  int cx = 0;
  int cz = 0;
  if (!CellOf(x, z, cx, cz)) return 0.0f;
  // From the cell's centre to the nearest blocked cell's edge, minus the half cell we may
  // be off the centre: a distance never larger than the true one.
  const float d = distance_[static_cast<size_t>(Index(cx, cz))] * cell_ - cell_;
  // With 0.5 m cells a stored 3 gives 3 x 0.5 - 0.5 = 1.0 m. A blocked cell and a free one right
  // beside it both give 0.
  return std::max(0.0f, d);
}

// Cuts the body lengthwise into equal slices, with one circle centred on each. A body 12 m long
// with halfWidth 1.25 gives 12 / 1.375, rounded up to 9 slices of 1.33 m, and a radius of about
// 1.42 m.
BodyCircles CoverBody(const BusShape& shape) {
  BodyCircles circles;
  const float length = shape.front + shape.rear;
  const int count = std::max(2, static_cast<int>(std::ceil(length / (shape.halfWidth * 1.1f))));
  const float spacing = length / static_cast<float>(count);
  // Half the diagonal of a slice, so each circle reaches its slice's corners and the circles leave
  // no part of the body uncovered.
  circles.radius = std::sqrt(shape.halfWidth * shape.halfWidth + 0.25f * spacing * spacing);
  for (int i = 0; i < count; ++i) circles.offsets.push_back(-shape.rear + spacing * (static_cast<float>(i) + 0.5f));
  return circles;
}

bool OccupancyGrid::PoseFree(const Pose2& pose, const BusShape& shape, float margin) const {
  // Cached per shape: the planner asks this millions of times.
  static thread_local BusShape cachedShape{};
  static thread_local BodyCircles cached = CoverBody(cachedShape);
  // These three fields are all that CoverBody reads; if it comes to use another, compare it here
  // too, or stale circles will be used. Each thread has its own copy, so no lock is needed.
  if (cachedShape.front != shape.front || cachedShape.rear != shape.rear || cachedShape.halfWidth != shape.halfWidth) {
    cachedShape = shape;
    cached = CoverBody(shape);
  }
  const float s = std::sin(pose.heading);
  const float c = std::cos(pose.heading);
  bool circlesFree = true;
  for (float offset : cached.offsets) {
    if (Distance(pose.x + s * offset, pose.z + c * offset) < cached.radius + margin) {
      circlesFree = false;
      break;
    }
  }
  // Passing the circles is enough to accept a pose, but failing them is not enough to reject it.
  if (circlesFree) return true;
  // The circles bulge past the body's corners and ends; near obstacles look at the body's
  // outline itself. Anything inside the body must cross the outline first, since the bus
  // moves in steps shorter than the smallest obstacle.
  const float need = std::max(margin, 0.02f);
  const glm::vec2 forward(s, c);
  const glm::vec2 right(c, -s);
  const glm::vec2 origin(pose.x, pose.z);
  const float spacing = 0.4f;
  const float hw = shape.halfWidth;
  const float length = shape.front + shape.rear;
  const int along = std::max(1, static_cast<int>(std::ceil(length / spacing)));
  for (int i = 0; i <= along; ++i) {
    const float t = -shape.rear + length * static_cast<float>(i) / static_cast<float>(along);
    const glm::vec2 l = origin + forward * t - right * hw;
    const glm::vec2 r = origin + forward * t + right * hw;
    // Distance never goes below 0, so with a margin of 0 a blocked cell would pass this test; the
    // 0.02 minimum in need makes it fail.
    if (Distance(l.x, l.y) < need || Distance(r.x, r.y) < need) return false;
  }
  const int across = std::max(1, static_cast<int>(std::ceil(2.0f * hw / spacing)));
  // The corners were already tested by the loop along the sides, so this one skips both ends.
  for (int i = 1; i < across; ++i) {
    const float u = -hw + 2.0f * hw * static_cast<float>(i) / static_cast<float>(across);
    const glm::vec2 f = origin + forward * shape.front + right * u;
    const glm::vec2 b = origin - forward * shape.rear + right * u;
    if (Distance(f.x, f.y) < need || Distance(b.x, b.y) < need) return false;
  }
  return true;
}

}  // namespace dm::game

namespace dm::game {

// Gives a relative measure, not a verdict: the planner compares it with the start's value while
// the bus creeps out of a tight spot. It can be negative where PoseFree still accepts the pose,
// since the circles bulge past the outline. It bottoms out at minus the radius once a circle's
// centre has no clearance left.
float OccupancyGrid::BodyClearance(const Pose2& pose, const BusShape& shape) const {
  const BodyCircles circles = CoverBody(shape);
  const float s = std::sin(pose.heading);
  const float c = std::cos(pose.heading);
  float clearance = std::numeric_limits<float>::max();
  for (float offset : circles.offsets) {
    clearance = std::min(clearance, Distance(pose.x + s * offset, pose.z + c * offset) - circles.radius);
  }
  return clearance;
}

}  // namespace dm::game
