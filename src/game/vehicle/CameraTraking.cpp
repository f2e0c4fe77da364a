/*
 * Eases the camera toward its target in the physics step and lays a short jolt over that pose in
 * the late update. Both paths start with RemoveShake, which uses the rotation and jolt stored by
 * the last LateUpdate to get back the pose underneath, so one jolt is not stacked on another.
 */
#include "game/vehicle/CameraTraking.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/json/FieldVisitor.h"

namespace dm::game {

namespace {

// Normalised linear interpolation along the shorter way round.
glm::quat Nlerp(const glm::quat& from, glm::quat to, float t) {
  // A quaternion and its negative are the same rotation, so the sign can be flipped freely to
  // blend the nearer pair.
  if (glm::dot(from, to) < 0.0f) to = -to;
  const glm::quat q(from.w + (to.w - from.w) * t, from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t,
                    from.z + (to.z - from.z) * t);
  const float length = glm::length(q);
  return length > 0.0f ? q / length : to;
}

}  // namespace

void CameraTraking::RemoveShake() {
  if (_appliedShake == glm::quat(1.0f, 0.0f, 0.0f, 0.0f)) return;
  Transform* self = transform();
  // The absolute value accepts either sign of the same rotation.
  const bool untouched = std::abs(glm::dot(self->rotation(), _shakenRotation)) > 0.9999999f;
  // The jolt was multiplied on the right, so its inverse must go on the right too.
  if (untouched) self->SetRotation(_shakenRotation * glm::inverse(_appliedShake));
  _appliedShake = glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
}

void CameraTraking::LateUpdate() {
  // Comes before the active check, so the last jolt still comes off after the shake has ended.
  RemoveShake();
  if (!_shake.active()) return;
  // Real time: a crash that ends the game still settles over the result popup.
  _appliedShake = _shake.Step(Time::unscaledDeltaTime());
  Transform* self = transform();
  _shakenRotation = self->rotation() * _appliedShake;
  self->SetRotation(_shakenRotation);
}

void CameraTraking::FixedUpdate() {
  RemoveShake();
  if (!_targetObject) _targetObject = GameObject::Find("MainCameraTarget");
  GameObject* target = _targetObject.get();
  if (target == nullptr) return;
  Transform* self = transform();
  const glm::vec3 targetPosition = target->transform()->position();
  const glm::quat targetRotation = target->transform()->rotation();
  const glm::vec3 position = self->position();
  if (!_isImmidiatly && glm::distance(position, targetPosition) > 0.0001f) {
    // The clamp makes a step of 0.2 s or longer land on the target instead of passing it.
    const float t = std::clamp(Time::deltaTime() * 5.0f, 0.0f, 1.0f);
    self->SetPositionAndRotation(position + (targetPosition - position) * t, Nlerp(self->rotation(), targetRotation, t));
  } else {
    self->SetPositionAndRotation(targetPosition, targetRotation);
  }
}

void CameraTraking::Fields(FieldVisitor& visitor) { visitor.Field("isImmidiatly", _isImmidiatly); }

}  // namespace dm::game
