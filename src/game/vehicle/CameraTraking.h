#pragma once
// The main camera's follower: every physics step it eases toward "MainCameraTarget"
// (closing step time x 5 of the gap, a tenth per 0.02 s step) or, with the snap flag set,
// jumps onto it.
#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Object.h"

namespace dm::game {

class CameraTraking : public Component {
  DM_COMPONENT(CameraTraking)

 public:
  void SetTracking(bool isTracking) { _isTracking = isTracking; }
  void SetImmidiatly(bool isImmidiatly) { _isImmidiatly = isImmidiatly; }
  bool isTracking() const { return _isTracking; }
  bool isImmidiatly() const { return _isImmidiatly; }

  void FixedUpdate() override;
  void Fields(FieldVisitor& visitor) override;

 private:
  Ref<GameObject> _targetObject;
  bool _isTracking = true;
  bool _isImmidiatly = false;
};

}  // namespace dm::game
