/*
 * Moves a position along a path and can turn the object to face its way. Startup builds the path
 * once, from the position the getter reports, and Apply then looks up points on it by eased
 * fraction and hands them to the setters. After Release the setter is empty, so Apply returns at
 * once.
 */
#include "engine/tween/PathTweener.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "engine/math/Euler.h"

namespace dm::detail {

PathTweener::PathTweener(Getter<glm::vec3> getter, Setter<glm::vec3> setter, std::vector<glm::vec3> waypoints,
                         float seconds, PathType type, PathMode mode, int resolution)
    : getter_(std::move(getter)),
      setter_(std::move(setter)),
      waypoints_(std::move(waypoints)),
      type_(type),
      mode_(mode),
      resolution_(resolution) {
  duration = seconds;
}

void PathTweener::Startup() {
  const glm::vec3 current = getter_ ? getter_() : glm::vec3(0.0f);
  std::vector<glm::vec3> points = std::move(waypoints_);
  waypoints_.clear();
  if (relative) {
    // Each relative waypoint is an offset from the starting position, not from the waypoint before
    // it.
    for (glm::vec3& p : points) p += current;
  }
  // The path starts where the object stands.
  if (points.empty() || glm::length(points.front() - current) > 1e-4f) points.insert(points.begin(), current);
  path_ = TweenPath(std::move(points), type_, closed_, resolution_);
  // A closed path ends where it began, so its offset stays zero.
  if (!path_.closed()) loopOffset_ = path_.points().back() - path_.points().front();
}

void PathTweener::Apply(int, float, int toLoop, float toPos, GotoMode) {
  if (!setter_) return;
  const float e = EasedFraction(toLoop, toPos);
  const glm::vec3 offset = loopOffset_ * static_cast<float>(IncrementalLoops(toLoop));
  const glm::vec3 here = path_.PointAt(e) + offset;
  setter_(here);
  if (lookAhead_ < 0.0f || !rotationSetter_ || mode_ == PathMode::Ignore || path_.length() <= 0.0f) return;

  // Face along the path (the direction of increasing distance).
  const float la = std::clamp(lookAhead_, 1e-4f, 0.9999f);
  // Back and elastic eases can leave 0..1, but the facing needs two points on the path.
  const float at = std::clamp(e, 0.0f, 1.0f);
  glm::vec3 dir{0.0f};
  if (path_.closed()) {
    dir = path_.PointAt(std::fmod(at + la, 1.0f)) - path_.PointAt(at);
  } else if (at + la <= 1.0f) {
    dir = path_.PointAt(at + la) - path_.PointAt(at);
  } else {
    // No room ahead, so the stretch just behind gives the direction: with la = 0.1 and at = 0.95
    // it runs from 0.85 to 0.95.
    dir = path_.PointAt(at) - path_.PointAt(at - la);
  }
  if (mode_ == PathMode::TopDown2D) dir.y = 0.0f;
  // Too short a step has no usable direction; the last rotation stays.
  if (glm::length(dir) > 1e-6f) rotationSetter_(LookRotation(dir));
}

void PathTweener::Release() {
  getter_ = nullptr;
  setter_ = nullptr;
  rotationSetter_ = nullptr;
}

}  // namespace dm::detail
