#include "engine/math/Euler.h"

#include <cmath>

#include "engine/math/MathUtil.h"

namespace dm {

// The quaternion algebra is the usual one; only the picture is left-handed. With y up and
// z forward, a positive turn about +y carries +z onto +x, which is the yaw we want.
glm::quat AngleAxis(float degrees, const glm::vec3& axis) {
  return glm::angleAxis(glm::radians(degrees), glm::normalize(axis));
}

glm::quat QuatFromEuler(const glm::vec3& e) {
  return AngleAxis(e.y, {0, 1, 0}) * AngleAxis(e.x, {1, 0, 0}) * AngleAxis(e.z, {0, 0, 1});
}

glm::vec3 EulerFromQuat(const glm::quat& qIn) {
  const glm::quat q = glm::normalize(qIn);
  // q = Y(yaw) * X(pitch) * Z(roll); its matrix's forward column is
  // (sin yaw cos pitch, -sin pitch, cos yaw cos pitch).
  const glm::mat3 m = glm::mat3_cast(q);
  // m[col][row]. For this order: m[2][1] = -sin(pitch) (forward.y), forward = column 2.
  const float sinPitch = Clamp(-m[2][1], -1.0f, 1.0f);
  float pitch = std::asin(sinPitch);
  float yaw = 0.0f;
  float roll = 0.0f;
  if (std::fabs(sinPitch) < 0.99999f) {
    yaw = std::atan2(m[2][0], m[2][2]);
    roll = std::atan2(m[0][1], m[1][1]);
  } else {
    // Gimbal lock: fold all of the turn into yaw.
    roll = 0.0f;
    yaw = std::atan2(-m[0][2], m[0][0]);
  }
  return {Repeat(glm::degrees(pitch), 360.0f), Repeat(glm::degrees(yaw), 360.0f),
          Repeat(glm::degrees(roll), 360.0f)};
}

glm::quat LookRotation(const glm::vec3& forward, const glm::vec3& up) {
  const float len = glm::length(forward);
  if (len < 1e-6f) return glm::quat(1, 0, 0, 0);
  const glm::vec3 f = forward / len;
  glm::vec3 r = glm::cross(up, f);
  if (glm::length(r) < 1e-6f) r = glm::cross(glm::vec3(0, 0, 1), f);
  if (glm::length(r) < 1e-6f) r = glm::vec3(1, 0, 0);
  r = glm::normalize(r);
  const glm::vec3 u = glm::cross(f, r);
  return glm::normalize(glm::quat_cast(glm::mat3(r, u, f)));
}

float QuatAngle(const glm::quat& a, const glm::quat& b) {
  const float d = std::fabs(glm::dot(glm::normalize(a), glm::normalize(b)));
  return glm::degrees(2.0f * std::acos(Clamp(d, 0.0f, 1.0f)));
}

}  // namespace dm
