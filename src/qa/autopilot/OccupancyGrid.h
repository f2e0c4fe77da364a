#pragma once
// A top-down map of where the bus may be: square cells over the ground's x-z extent, each
// free or blocked, and for every cell the distance to the nearest blocked cell. The bus's
// body is checked as a row of circles along its length against that distance.
#include <cstdint>
#include <vector>

#include <glm/vec2.hpp>

namespace dm::game {

// A pose on the ground: position (x, z) and heading in radians (0 faces +z, positive turns
// toward +x, like a yaw seen from above).
struct Pose2 {
  float x = 0.0f;
  float z = 0.0f;
  float heading = 0.0f;
};

// The footprint of the bus relative to the point the planner moves (its rear axle).
struct BusShape {
  float halfWidth = 1.25f;
  float front = 8.0f;  // from the reference point forward to the front bumper
  float rear = 2.4f;   // from the reference point back to the rear bumper
  float wheelbase = 5.7f;
  float maxSteerRadians = 0.785398f;
  // Where the reference point sits on the bus's own z axis (the bus object's origin is 0).
  float referenceZ = -2.75f;
};

// A shape the planner can work with: finite, with a real width, length and wheelbase and a
// steering limit below a right angle. A flattened bus (scale 0) is not one.
bool ShapeUsable(const BusShape& shape);
bool PoseFinite(const Pose2& pose);

class OccupancyGrid {
 public:
  OccupancyGrid() = default;
  // Cells of `cellSize` metres over [minX, maxX] x [minZ, maxZ]; every cell starts blocked
  // or free as `startBlocked` says.
  // An extent that is not finite or wider than kMaxExtent gives a single blocked cell and
  // usable() false: the planner then finds no plan instead of allocating without bound.
  void Reset(float minX, float minZ, float maxX, float maxZ, float cellSize, bool startBlocked);
  static constexpr float kMaxExtent = 2000.0f;  // metres a side, far beyond any stage
  bool usable() const { return usable_; }

  // Marks the cells whose centres fall inside a rectangle (centre, half extents, heading).
  void FillRect(glm::vec2 centre, glm::vec2 halfExtents, float heading, bool blocked);
  void SetBlocked(int cx, int cz, bool blocked);
  bool Blocked(int cx, int cz) const;
  bool BlockedAt(float x, float z) const;

  // Distance from every cell to the nearest blocked one (and to the border); call after
  // the last change.
  void ComputeDistances();
  // Metres from (x, z) to the nearest blocked cell; 0 outside the grid.
  float Distance(float x, float z) const;

  // The bus with its reference point at `pose` keeps `margin` metres from everything.
  bool PoseFree(const Pose2& pose, const BusShape& shape, float margin) const;
  // How far the body's covering circles stay from everything (negative: they overlap it).
  float BodyClearance(const Pose2& pose, const BusShape& shape) const;

  int width() const { return width_; }
  int height() const { return height_; }
  float cellSize() const { return cell_; }
  float minX() const { return minX_; }
  float minZ() const { return minZ_; }
  bool CellOf(float x, float z, int& cx, int& cz) const;
  glm::vec2 CellCentre(int cx, int cz) const;

 private:
  int Index(int cx, int cz) const { return cz * width_ + cx; }

  bool usable_ = false;
  int width_ = 0;
  int height_ = 0;
  float cell_ = 0.5f;
  float minX_ = 0.0f;
  float minZ_ = 0.0f;
  std::vector<std::uint8_t> blocked_;
  std::vector<float> distance_;
};

// The circles (centres along the body's axis, relative to the reference point, and one
// radius) that cover the bus's rectangle.
struct BodyCircles {
  std::vector<float> offsets;
  float radius = 0.0f;
};
BodyCircles CoverBody(const BusShape& shape);

}  // namespace dm::game
