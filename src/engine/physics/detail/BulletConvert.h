#pragma once
// Conversions between glm and Bullet. Our world is left-handed; Bullet's maths does not
// care about handedness, so numbers pass through unchanged (a mirrored world obeys the
// same mechanics) and quaternions keep their components.
#include <btBulletDynamicsCommon.h>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace dm::detail {

inline btVector3 ToBt(const glm::vec3& v) { return btVector3(v.x, v.y, v.z); }
inline glm::vec3 ToGlm(const btVector3& v) { return glm::vec3(v.x(), v.y(), v.z()); }
inline btQuaternion ToBt(const glm::quat& q) { return btQuaternion(q.x, q.y, q.z, q.w); }
inline glm::quat ToGlm(const btQuaternion& q) { return glm::quat(q.w(), q.x(), q.y(), q.z()); }

// A rigid pose without scale.
struct Pose {
  glm::vec3 position{0.0f};
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
};

inline btTransform ToBt(const Pose& p) { return btTransform(ToBt(p.rotation), ToBt(p.position)); }
inline Pose ToPose(const btTransform& t) { return {ToGlm(t.getOrigin()), ToGlm(t.getRotation())}; }

inline bool SamePose(const Pose& a, const Pose& b) {
  const glm::vec3 d = a.position - b.position;
  if (glm::dot(d, d) > 1e-12f) return false;
  return std::abs(glm::dot(a.rotation, b.rotation)) > 1.0f - 1e-7f;
}

}  // namespace dm::detail
