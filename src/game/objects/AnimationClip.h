#pragma once
// A short keyframed motion of one object's local pose, for the stage objects' animators
// (the gate arm, the coin's spin and catch jump, swinging signs). Keys hold local position,
// Euler angles and scale at given times; a list left empty leaves that part alone. Values
// between keys are interpolated linearly (angles per axis, so 0 -> 360 spins once).
#include <glm/vec3.hpp>
#include <vector>

namespace dm {
class FieldVisitor;
class Transform;
}  // namespace dm

namespace dm::game {

struct LocalPose {
  glm::vec3 position{0.0f};
  glm::vec3 eulerAngles{0.0f};
  glm::vec3 scale{1.0f};
};

struct AnimationClip {
  std::vector<float> times;  // seconds, ascending; the last is the clip's length
  std::vector<glm::vec3> positions;
  std::vector<glm::vec3> eulerAngles;
  std::vector<glm::vec3> scales;
  bool loop = false;

  float length() const { return times.empty() ? 0.0f : times.back(); }
  bool empty() const { return times.empty(); }
  // Samples the clip at `time` (wrapped when looping, held at the ends otherwise) onto
  // `transform`. With `from`, key 0 is replaced by that pose, so the clip starts where
  // the object stood (its angles taken the short way toward key 1).
  void Apply(Transform& transform, float time, const LocalPose* from = nullptr) const;

  void Fields(FieldVisitor& visitor);
};

LocalPose CaptureLocalPose(const Transform& transform);

}  // namespace dm::game
