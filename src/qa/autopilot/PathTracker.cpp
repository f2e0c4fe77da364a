#include "qa/autopilot/PathTracker.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/vec2.hpp>

namespace dm::game {

namespace {

glm::vec2 At(const Pose2& p) { return {p.x, p.z}; }

// Curvature of the path around point i, from the turn of heading over a few metres.
float CurvatureAround(const std::vector<PathPoint>& seg, const std::vector<float>& len, size_t i) {
  const size_t a = i >= 3 ? i - 3 : 0;
  const size_t b = std::min(seg.size() - 1, i + 3);
  const float ds = len[b] - len[a];
  if (ds < 0.1f) return 0.0f;
  return std::fabs(WrapAngle(seg[b].pose.heading - seg[a].pose.heading)) / ds;
}

}  // namespace

void PathTracker::SetPath(const std::vector<PathPoint>& path, const BusShape& shape, const TrackerSettings& settings) {
  _segments.clear();
  _lengths.clear();
  _segment = 0;
  _nearest = 0;
  _shape = shape;
  _settings = settings;
  for (size_t i = 0; i < path.size(); ++i) {
    if (_segments.empty() || path[i].direction != _segments.back().back().direction) {
      std::vector<PathPoint> seg;
      // A new segment starts where the last one stopped.
      if (!_segments.empty()) {
        PathPoint joint = _segments.back().back();
        joint.direction = path[i].direction;
        seg.push_back(joint);
      }
      _segments.push_back(seg);
    }
    _segments.back().push_back(path[i]);
  }
  // Drop segments too short to drive.
  std::vector<std::vector<PathPoint>> kept;
  for (auto& seg : _segments) {
    if (seg.size() >= 2) kept.push_back(std::move(seg));
  }
  _segments = std::move(kept);
  for (const auto& seg : _segments) {
    std::vector<float> len(seg.size(), 0.0f);
    for (size_t i = 1; i < seg.size(); ++i) len[i] = len[i - 1] + glm::length(At(seg[i].pose) - At(seg[i - 1].pose));
    _lengths.push_back(len);
  }
}

void PathTracker::NextSegment() {
  if (_segment < _segments.size()) ++_segment;
  _nearest = 0;
}

std::vector<Pose2> PathTracker::Ahead(float distance) const {
  std::vector<Pose2> out;
  if (finished()) return out;
  const auto& seg = _segments[_segment];
  const auto& len = _lengths[_segment];
  const float start = len[_nearest];
  for (size_t i = _nearest; i < seg.size() && len[i] - start <= distance; i += 3) out.push_back(seg[i].pose);
  return out;
}

TrackerCommand PathTracker::Update(const Pose2& pose, float speed) {
  TrackerCommand cmd;
  if (finished()) {
    cmd.segmentEnd = true;
    return cmd;
  }
  const auto& seg = _segments[_segment];
  const auto& len = _lengths[_segment];
  const int dir = seg.back().direction;
  cmd.direction = dir;
  const glm::vec2 p = At(pose);

  // Nearest point, searching a window ahead of the last one (paths may cross themselves).
  size_t best = _nearest;
  float bestD = 1e9f;
  for (size_t i = _nearest; i < seg.size() && len[i] <= len[_nearest] + 8.0f; ++i) {
    const float d = glm::length(At(seg[i].pose) - p);
    if (d < bestD) {
      bestD = d;
      best = i;
    }
  }
  _nearest = best;
  cmd.crossTrack = bestD;
  cmd.offPath = bestD > _settings.offPathDistance;
  const float total = len.back();
  // Where along the last piece the bus is: past the end counts as arrived.
  const Pose2& endPose = seg.back().pose;
  const glm::vec2 endDir = glm::vec2(std::sin(endPose.heading), std::cos(endPose.heading)) * static_cast<float>(dir);
  const float beyond = glm::dot(p - At(endPose), endDir);
  cmd.remaining = std::max(0.0f, total - len[best]);
  // Near the end, the end's own line says how far is left (the bus may be beside the path).
  const bool nearEnd = cmd.remaining < 1.5f;
  if (nearEnd) cmd.remaining = std::max(0.0f, std::min(cmd.remaining, -beyond));
  if (cmd.remaining < 0.15f || (nearEnd && beyond > -0.05f)) {
    cmd.segmentEnd = true;
    return cmd;
  }

  // Steering: the path's own bend a little ahead, corrected for the offset from the path
  // and the heading error, all in the frame of the way the bus moves (the reference point
  // moves like a unicycle in either direction, so one law serves forward and reverse).
  const float absSpeed = std::fabs(speed);
  const float preview = 0.6f + 0.15f * absSpeed;
  size_t j = best;
  while (j + 1 < seg.size() && len[j] < len[best] + preview) ++j;
  size_t k = j;
  while (k + 1 < seg.size() && len[k] < len[j] + 1.2f) ++k;
  float pathCurvature = 0.0f;
  if (len[k] - len[j] > 0.2f) pathCurvature = WrapAngle(seg[k].pose.heading - seg[j].pose.heading) / (len[k] - len[j]);
  // The path's direction of travel at the nearest point, and where the bus is against it.
  size_t a = best > 0 ? best - 1 : best;
  size_t b = std::min(seg.size() - 1, best + 1);
  glm::vec2 tangent = At(seg[b].pose) - At(seg[a].pose);
  if (glm::length(tangent) < 1e-4f) {
    tangent = glm::vec2(std::sin(seg[best].pose.heading), std::cos(seg[best].pose.heading)) * static_cast<float>(dir);
  }
  tangent = glm::normalize(tangent);
  const glm::vec2 rightOfPath(tangent.y, -tangent.x);
  const float lateral = glm::dot(p - At(seg[best].pose), rightOfPath);  // + : right of the path
  const float pathMotionHeading = std::atan2(tangent.x, tangent.y);
  const float busMotionHeading = pose.heading + (dir < 0 ? 3.14159265f : 0.0f);
  const float headingError = WrapAngle(busMotionHeading - pathMotionHeading);
  const float kLateral = 0.3f;
  const float kHeading = 1.1f;
  float motionCurvature = pathCurvature - kLateral * std::clamp(lateral, -2.0f, 2.0f) - kHeading * headingError;
  const float steerCurvature = motionCurvature * static_cast<float>(dir);
  float steer = std::atan(_shape.wheelbase * steerCurvature);
  steer = std::clamp(steer, -_shape.maxSteerRadians, _shape.maxSteerRadians);
  cmd.steerDegrees = steer * 57.29578f;

  // Speed: cruise, slower in bends ahead, and a stop at the end of the segment.
  float v = _settings.cruiseSpeed;
  for (size_t i = best; i < seg.size() && len[i] <= len[best] + 10.0f; i += 2) {
    const float k = CurvatureAround(seg, len, i);
    if (k > 1e-3f) {
      const float ahead = len[i] - len[best];
      const float bendSpeed = std::sqrt(_settings.lateralAccel / k);
      v = std::min(v, std::sqrt(bendSpeed * bendSpeed + 2.0f * _settings.braking * ahead));
    }
  }
  v = std::min(v, std::max(_settings.approachSpeed, std::sqrt(2.0f * _settings.braking * cmd.remaining)));
  if (dir < 0) v = std::min(v, _settings.reverseSpeed);
  // Far off the line: go gently while the wheel brings it back.
  if (std::fabs(headingError) > 0.35f || std::fabs(lateral) > 0.8f) v = std::min(v, 1.5f);
  cmd.targetSpeed = v;
  return cmd;
}

}  // namespace dm::game
