#pragma once
// The main camera's follower: every physics step it eases toward "MainCameraTarget"
// (closing step time x 5 of the gap, a tenth per 0.02 s step) or, with the snap flag set,
// jumps onto it. A crash shakes it (Shake): the jolt is laid over the followed pose each
// frame and taken off again before the next step, so the easing never follows it.
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Object.h"
#include "game/vehicle/CameraShake.h"

namespace dm::game {

class CameraTraking : public Component {
  DM_COMPONENT(CameraTraking)

 public:
  void SetTracking(bool isTracking) { _isTracking = isTracking; }
  void SetImmidiatly(bool isImmidiatly) { _isImmidiatly = isImmidiatly; }
  bool isTracking() const { return _isTracking; }
  bool isImmidiatly() const { return _isImmidiatly; }

  // Jolts the camera (strength 0..1) for a moment; see CameraShake.
  void Shake(float strength) { _shake.Start(strength); }
  bool isShaking() const { return _shake.active(); }

  void FixedUpdate() override;
  void LateUpdate() override;
  void Fields(FieldVisitor& visitor) override;

 private:
  Ref<GameObject> _targetObject;
  bool _isTracking = true;
  bool _isImmidiatly = false;

  // Takes the jolt of the last frame off the camera, unless something else has placed the
  // camera since (then its pose stands as it is).
  void RemoveShake();

  CameraShake _shake;
  glm::quat _appliedShake{1.0f, 0.0f, 0.0f, 0.0f};
  glm::quat _shakenRotation{1.0f, 0.0f, 0.0f, 0.0f};
};

}  // namespace dm::game
