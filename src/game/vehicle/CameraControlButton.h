#pragma once
// The transparent drag surface over the stage ("btnCameraControl") that places the main
// camera's target "MainCameraTarget": on a sphere around the target's parent (which moves
// with the bus) at a distance set by the camera type and the reverse gear, with two orbit
// angles the player drags; or, in the cockpit view (type 3), on the driver's seat.
//
//   type  distance  in reverse  placement
//    0      20        25        orbit
//    1      25        30        orbit
//    2      30        35        orbit
//    3       0         0        cockpit seat of the bus model
//    4      28        32        straight down on the bus, its front at the top of the
//                               screen, a little ahead of it (behind it in reverse):
//                               the view for tight bays
//
// The type and the angles come from the device settings record and go back into it when
// the player changes them (a new type, the end of a drag) and when the surface is destroyed. Desktop: C (or a game controller's X button) cycles the type;
// the controller's right stick orbits the camera like a drag.
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Object.h"

namespace dm::game {

class CameraTraking;
class GameView;
class GearButton;

class CameraControlButton : public Component {
  DM_COMPONENT(CameraControlButton)

 public:
  static constexpr float kMinYRot = 0.2617994f;   // 15 degrees
  static constexpr float kMaxYRot = 1.308997f;    // 75 degrees
  static constexpr float kTwoPi = 6.2831855f;
  static constexpr int kCockpitType = 3;
  static constexpr int kTopDownType = 4;
  static constexpr int kTypeCount = 5;
  // How far ahead of the bus (behind it in reverse) the top-down camera looks down.
  static constexpr float kTopDownLead = 3.0f;

  float yRot = 1.0471976f;
  float xRot = -1.5707964f;
  float distance = 10.0f;
  int type = 1;

  // Finds the target, the follower and the gear selector; snap in the cockpit view.
  void SetCamera();
  // Places the target for the current type, angles and gear.
  void SetCameraTransform();
  // Next camera type (0, 1, 2, 3, 4, 0 ...).
  void ChangeCameraStatus();
  // Swings the camera as if the player had dragged by targetPos from the default view.
  void TutorialCameraCon(const glm::vec3& targetPos);
  int GetCameraType() const { return type; }
  // Types whose view the player cannot swing by dragging.
  bool FixedView() const { return type == kCockpitType || type == kTopDownType; }

  // Distance of the target for a camera type, in or out of reverse.
  static float DistanceFor(int cameraType, bool reverse);

  void Awake() override;
  void Update() override;
  void OnDestroy() override;
  bool WantsPointerEvents() const override { return true; }
  void OnPointerDown(const PointerEventData* data) override;
  void OnDrag(const PointerEventData* data) override;
  void OnPointerUp(const PointerEventData* data) override;
  void Fields(FieldVisitor& visitor) override;

  GameObject* target() const { return _mainCamera.get(); }

 private:
  void ApplyDrag(const glm::vec2& delta);
  // From the driver's seat the cockpit picture is the bus: the main camera leaves out the
  // bus's own model, whose pillars seen from inside would lay hard-edged slivers over the
  // painted, soft-edged ones. The mirrors still show it.
  void ShowOwnBusFor(int cameraType) const;
  // Puts the type and the angles into the device settings record and saves it when they changed.
  void SaveToDeviceRecord();

  Ref<GameView> _gameView;
  Ref<GameObject> _mainCamera;
  Ref<CameraTraking> _cameraTracking;
  Ref<GearButton> _btnGear;
  bool _stickDragging = false;
};

}  // namespace dm::game
