/*
 * Works out the wheel angle from the car's pose alone and stores nothing between calls, so the
 * wheels turn back when the car reverses and rest when it stands.
 */
#include "game/objects/WheelSpin.h"

#include <cmath>
#include <string_view>

#include <glm/trigonometric.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace dm::game {
namespace {
bool IsSpinningWheel(std::string_view name) {
  return name == "Wheel_Front_L" || name == "Wheel_Front_R" || name == "Wheel_Rear_L" || name == "Wheel_Rear_R";
}
}  // namespace

float WheelSpinAngle(float x, float z, float yawDegrees) {
  const float yaw = glm::radians(yawDegrees);
  // This projects the position onto the heading. At yaw 90 and x = 4 it gives 4, so 456 degrees,
  // which wraps to 96.
  const float travelled = z * std::cos(yaw) + x * std::sin(yaw);
  // fmod keeps the sign of its first operand; the Euler setter takes any angle.
  return std::fmod(travelled * kWheelDegreesPerUnit, 360.0f);
}

void SpinWheels(const Transform& car, Transform& model) {
  const glm::vec3 position = car.position();
  const float angle = WheelSpinAngle(position.x, position.z, car.eulerAngles().y);
  // Only direct children are looked at.
  for (Transform* wheel : model.children()) {
    if (IsSpinningWheel(wheel->gameObject()->name())) wheel->SetLocalEulerAngles(glm::vec3(angle, 0.0f, 0.0f));
  }
}

}  // namespace dm::game
