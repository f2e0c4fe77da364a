#pragma once
// World conventions: left-handed, x right, y up, z forward. Euler angles are degrees
// applied z (roll), then x (pitch), then y (yaw) about fixed axes: q = qY * qX * qZ.
// Positive yaw turns +z toward +x; positive pitch tips +z toward -y.
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace dm {

// Rotation by degrees about an axis (yaw +90 about +y maps +z to +x).
glm::quat AngleAxis(float degrees, const glm::vec3& axis);

glm::quat QuatFromEuler(const glm::vec3& eulerDegrees);
inline glm::quat QuatFromEuler(float x, float y, float z) { return QuatFromEuler(glm::vec3(x, y, z)); }

// Reads the angles back, each in [0, 360).
glm::vec3 EulerFromQuat(const glm::quat& q);

// The rotation that turns +z to face `forward` with its up as close to `up` as possible.
glm::quat LookRotation(const glm::vec3& forward, const glm::vec3& up = glm::vec3(0, 1, 0));

// Angle in degrees between two rotations.
float QuatAngle(const glm::quat& a, const glm::quat& b);

}  // namespace dm
