#pragma once
// Traffic cars turn their wheels by how far they have come along their heading: each wheel
// child "Wheel_Front_L", "Wheel_Front_R", "Wheel_Rear_L" or "Wheel_Rear_R" of a model gets
// the local Euler angles (a, 0, 0), a = ((z cos y + x sin y) * 114) mod 360, for the car's
// world position (x, z) and world yaw y in degrees: 114 degrees per unit travelled.

namespace dm {
class Transform;
}

namespace dm::game {

inline constexpr float kWheelDegreesPerUnit = 114.0f;

// The wheel angle for a car standing at world (x, z) with yaw `yawDegrees`.
float WheelSpinAngle(float x, float z, float yawDegrees);
// Sets the angle on the wheels among the children of `model`, for the pose of `car`.
void SpinWheels(const Transform& car, Transform& model);

}  // namespace dm::game
