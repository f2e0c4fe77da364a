#pragma once
// Follows a planned drive: pure pursuit on the reference point for the steering, and a
// speed that slows for bends and comes to a stop at each change of direction and at the
// end. One segment at a time; a segment is driven in one direction.
#include <vector>

#include "qa/autopilot/HybridAStar.h"

namespace dm::game {

struct TrackerSettings {
  float cruiseSpeed = 6.0f;     // m/s on straight road
  float approachSpeed = 1.2f;   // m/s for the last metres of a segment
  float reverseSpeed = 2.5f;    // m/s at most in reverse
  float lateralAccel = 1.6f;    // m/s^2 allowed in bends
  float braking = 1.2f;         // m/s^2 planned for stopping
  float offPathDistance = 2.5f; // metres off the path before asking for a new plan
};

struct TrackerCommand {
  int direction = 1;
  float steerDegrees = 0.0f;  // front wheels, positive right
  float targetSpeed = 0.0f;   // along the direction of travel, m/s
  bool segmentEnd = false;    // stop here: the segment is done
  bool offPath = false;
  float remaining = 0.0f;     // metres left in the segment
  float crossTrack = 0.0f;
};

class PathTracker {
 public:
  void SetPath(const std::vector<PathPoint>& path, const BusShape& shape, const TrackerSettings& settings);
  bool empty() const { return _segments.empty(); }
  bool finished() const { return _segment >= _segments.size(); }
  // The segment in progress and the ones after it.
  size_t segmentIndex() const { return _segment; }
  size_t segmentCount() const { return _segments.size(); }
  const std::vector<PathPoint>& segment() const { return _segments[_segment]; }
  void NextSegment();

  TrackerCommand Update(const Pose2& pose, float speed);
  // Points ahead of the bus on the current segment, up to `distance` metres.
  std::vector<Pose2> Ahead(float distance) const;

 private:
  std::vector<std::vector<PathPoint>> _segments;
  std::vector<std::vector<float>> _lengths;  // arc length at each point of each segment
  size_t _segment = 0;
  size_t _nearest = 0;
  BusShape _shape;
  TrackerSettings _settings;
};

}  // namespace dm::game
