/*
 * Samples keyframe lists at a given time and writes the result to a transform's local pose. Apply
 * wraps the time if the clip loops, finds the key segment once, and uses it for position, angles
 * and scale alike. CaptureLocalPose supplies the pose that can stand in for key 0.
 */
#include "game/objects/AnimationClip.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Transform.h"
#include "engine/json/FieldVisitor.h"

namespace dm::game {
namespace {

// The key segment holding `time` and how far along it the time is.
struct Segment {
  size_t from = 0;
  size_t to = 0;
  float t = 0.0f;
};

Segment FindSegment(const std::vector<float>& times, float time) {
  if (times.size() < 2 || time <= times.front()) return {0, 0, 0.0f};
  if (time >= times.back()) return {times.size() - 1, times.size() - 1, 0.0f};
  // Finds the first key strictly later than `time`. The returns above rule out both ends, so
  // `from` is a valid index. For times 0, 0.5, 1 and time 0.75 the result is from 1, to 2, t 0.5.
  const auto upper = std::upper_bound(times.begin(), times.end(), time);
  const size_t to = static_cast<size_t>(upper - times.begin());
  const size_t from = to - 1;
  const float span = times[to] - times[from];
  return {from, to, span > 0.0f ? (time - times[from]) / span : 1.0f};
}

// Angle `a` moved by whole turns to within half a turn of `toward`.
float Unwrap(float a, float toward) { return a + 360.0f * std::round((toward - a) / 360.0f); }

// `keys` must not be empty, which Apply tests before each call. A list shorter than `times` holds
// its last key, and `first`, if given, replaces key 0.
glm::vec3 Sample(const std::vector<glm::vec3>& keys, const Segment& s, const glm::vec3* first) {
  const auto key = [&](size_t i) { return (i == 0 && first != nullptr) ? *first : keys[std::min(i, keys.size() - 1)]; };
  return key(s.from) + (key(s.to) - key(s.from)) * s.t;
}

}  // namespace

void AnimationClip::Apply(Transform& transform, float time, const LocalPose* from) const {
  if (times.empty()) return;
  float at = time;
  const float clipLength = length();
  // A looping clip of 2 s at time 5 is sampled at 1; negative times count as 0. The length test
  // keeps fmod from dividing by zero.
  if (loop && clipLength > 0.0f) at = std::fmod(std::max(time, 0.0f), clipLength);
  const Segment segment = FindSegment(times, at);
  if (!positions.empty()) transform.SetLocalPosition(Sample(positions, segment, from ? &from->position : nullptr));
  if (!eulerAngles.empty()) {
    glm::vec3 start{0.0f};
    if (from != nullptr) {
      // Start from the current angles, taken the short way toward the next key.
      const glm::vec3 next = eulerAngles[std::min<size_t>(1, eulerAngles.size() - 1)];
      // Going from 350 to 10 degrees, the start becomes -10, so the object turns 20 degrees
      // forward and not 340 back.
      start = glm::vec3(Unwrap(from->eulerAngles.x, next.x), Unwrap(from->eulerAngles.y, next.y),
                        Unwrap(from->eulerAngles.z, next.z));
    }
    transform.SetLocalEulerAngles(Sample(eulerAngles, segment, from ? &start : nullptr));
  }
  if (!scales.empty()) transform.SetLocalScale(Sample(scales, segment, from ? &from->scale : nullptr));
}

void AnimationClip::Fields(FieldVisitor& visitor) {
  visitor.Field("times", times);
  visitor.Field("positions", positions);
  visitor.Field("eulerAngles", eulerAngles);
  visitor.Field("scales", scales);
  visitor.Field("loop", loop);
}

LocalPose CaptureLocalPose(const Transform& transform) {
  return LocalPose{transform.localPosition(), transform.localEulerAngles(), transform.localScale()};
}

}  // namespace dm::game
