#pragma once
// A path through waypoints: straight lines or a Catmull-Rom curve (the control points
// past both ends are mirrored, so the curve leaves the first point and reaches the last
// one heading along their neighbours). Points are looked up by distance travelled, so a
// tween along it moves at constant speed; the lengths come from `resolution` samples
// per segment.
#include <vector>

#include <glm/vec3.hpp>

#include "engine/tween/TweenTypes.h"

namespace dm {

class TweenPath {
 public:
  TweenPath() = default;
  TweenPath(std::vector<glm::vec3> points, PathType type, bool closed, int resolution);

  bool empty() const { return points_.empty(); }
  float length() const { return sampleLengths_.empty() ? 0.0f : sampleLengths_.back(); }
  // The point `fraction` (0..1, clamped) of the way along by distance.
  glm::vec3 PointAt(float fraction) const;
  // Distance along the path at which waypoint `index` is passed.
  float LengthAtWaypoint(int index) const;
  // The points passed through; a closed path ends with its first point again.
  const std::vector<glm::vec3>& points() const { return points_; }
  bool closed() const { return closed_; }

 private:
  int segmentCount() const { return points_.size() < 2 ? 0 : static_cast<int>(points_.size()) - 1; }
  glm::vec3 SegmentPoint(int segment, float t) const;

  std::vector<glm::vec3> points_;
  PathType type_ = PathType::Linear;
  bool closed_ = false;
  int samplesPerSegment_ = 1;
  std::vector<float> sampleLengths_;  // distance travelled at each sample
};

}  // namespace dm
