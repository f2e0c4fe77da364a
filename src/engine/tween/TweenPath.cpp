/*
 * Turns waypoints into a path that can be looked up by distance. The constructor walks the
 * segments once and stores the running length at each sample; PointAt searches that table and
 * refines inside the sample it finds, while LengthAtWaypoint reads it directly. Entry `s *
 * samplesPerSegment_ + k` belongs to step k of segment s, and both lookups rely on that layout. No
 * method changes the points afterwards, so the table stays in step with them.
 */
#include "engine/tween/TweenPath.h"

#include <algorithm>

#include <glm/geometric.hpp>

namespace dm {

TweenPath::TweenPath(std::vector<glm::vec3> points, PathType type, bool closed, int resolution)
    : points_(std::move(points)), type_(type), closed_(closed) {
  // Repeating the first point turns the closing stretch into an ordinary segment; a path already
  // ending where it began is left as it is.
  if (closed_ && points_.size() >= 2 && points_.front() != points_.back()) points_.push_back(points_.front());
  // Straight segments are measured exactly by their ends.
  samplesPerSegment_ = type_ == PathType::Linear ? 1 : std::clamp(resolution, 1, 1000);
  const int segments = segmentCount();
  if (segments == 0) {
    if (!points_.empty()) sampleLengths_.push_back(0.0f);
    return;
  }
  sampleLengths_.reserve(static_cast<size_t>(segments * samplesPerSegment_) + 1);
  sampleLengths_.push_back(0.0f);
  glm::vec3 last = points_.front();
  float total = 0.0f;
  for (int s = 0; s < segments; ++s) {
    for (int k = 1; k <= samplesPerSegment_; ++k) {
      const glm::vec3 p = SegmentPoint(s, static_cast<float>(k) / static_cast<float>(samplesPerSegment_));
      total += glm::length(p - last);
      sampleLengths_.push_back(total);
      last = p;
    }
  }
}

glm::vec3 TweenPath::SegmentPoint(int segment, float t) const {
  const int n = static_cast<int>(points_.size());
  const glm::vec3& p1 = points_[segment];
  const glm::vec3& p2 = points_[segment + 1];
  if (type_ == PathType::Linear) return p1 + (p2 - p1) * t;
  // On a closed path the last point repeats the first, so the neighbours across the seam are one
  // further in: for A B C A, segment 0 takes C as p0 and segment 2 takes B as p3.
  glm::vec3 p0{0.0f};
  glm::vec3 p3{0.0f};
  if (segment > 0) {
    p0 = points_[segment - 1];
  } else if (closed_ && n > 2) {
    p0 = points_[n - 2];
  } else {
    p0 = p1 + (p1 - p2);
  }
  if (segment + 2 < n) {
    p3 = points_[segment + 2];
  } else if (closed_ && n > 2) {
    p3 = points_[1];
  } else {
    p3 = p2 + (p2 - p1);
  }
  const float t2 = t * t;
  const float t3 = t2 * t;
  return 0.5f * ((2.0f * p1) + (p2 - p0) * t + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * t2 +
                 (3.0f * p1 - p0 - 3.0f * p2 + p3) * t3);
}

glm::vec3 TweenPath::PointAt(float fraction) const {
  if (points_.empty()) return glm::vec3(0.0f);
  const int segments = segmentCount();
  const float total = length();
  if (segments == 0 || total <= 0.0f) return points_.front();
  const float f = std::clamp(fraction, 0.0f, 1.0f);
  if (f >= 1.0f) return points_.back();
  const float s = f * total;
  // The last sample at or before s.
  const auto it = std::upper_bound(sampleLengths_.begin(), sampleLengths_.end(), s);
  int j = static_cast<int>(it - sampleLengths_.begin()) - 1;
  // Keeps j + 1 inside the table even when rounding puts s on the total length. For straight
  // lengths 0, 3, 4 and fraction 0.5, s is 2, j is 0 and the point lies 2/3 along the first
  // segment.
  j = std::clamp(j, 0, static_cast<int>(sampleLengths_.size()) - 2);
  const int segment = j / samplesPerSegment_;
  const float step = 1.0f / static_cast<float>(samplesPerSegment_);
  const float t0 = static_cast<float>(j % samplesPerSegment_) * step;
  const float wanted = s - sampleLengths_[j];
  if (type_ == PathType::Linear || wanted <= 0.0f) {
    const float span = sampleLengths_[j + 1] - sampleLengths_[j];
    return SegmentPoint(segment, t0 + (span > 0.0f ? wanted / span : 0.0f) * step);
  }
  // A curve's speed changes within a sample; find the point at the wanted distance from
  // the sample by halving, so equal times cover equal distances.
  const glm::vec3 from = SegmentPoint(segment, t0);
  float lo = 0.0f;
  float hi = 1.0f;
  // Twelve halvings narrow the position to 1/4096 of a sample.
  for (int i = 0; i < 12; ++i) {
    const float mid = 0.5f * (lo + hi);
    if (glm::length(SegmentPoint(segment, t0 + mid * step) - from) < wanted) {
      lo = mid;
    } else {
      hi = mid;
    }
  }
  return SegmentPoint(segment, t0 + 0.5f * (lo + hi) * step);
}

float TweenPath::LengthAtWaypoint(int index) const {
  if (sampleLengths_.empty() || index <= 0) return 0.0f;
  // With 10 samples per segment, waypoint 2 is entry 20; an index past the end gives the whole
  // length.
  const size_t i = static_cast<size_t>(index) * static_cast<size_t>(samplesPerSegment_);
  return i < sampleLengths_.size() ? sampleLengths_[i] : length();
}

}  // namespace dm
