#pragma once
// The camera preview before a numbered stage or a challenge run: the main camera circles
// slowly above a point that travels from the bus through every mission and back, until the
// player closes the popup. Runs on real time, since the game's time is stopped meanwhile.
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Object.h"
#include "engine/tween/Tween.h"
#include "game/ui/ViewBase.h"

namespace dm {
class Button;
class Camera;
class Image;
class Text;
}  // namespace dm

namespace dm::game {

class CameraMovePopup : public ViewBase {
  DM_COMPONENT(CameraMovePopup)

 public:
  static const char* GetViewName() { return "CameraMovePopup"; }

  static constexpr float kSecondsPerWaypoint = 5.0f;
  static constexpr float kTurnSpeed = 0.125f;  // radians per second of bearing
  static constexpr float kMinElevation = 0.2617994f;
  static constexpr float kMaxElevation = 1.308997f;

  void SetChild() override;
  void Initialize(const Options& options) override;
  void BackKeyAction() override;
  void OnDestroy() override;

  // Seconds of one way of the preview path (waypoints x 5).
  float pathSeconds() const { return _pathSeconds; }
  Transform* cameraTarget() const;

  float yRot = 1.0471976f;
  float xRot = -1.5707964f;
  float distance = 30.0f;

 private:
  void OnClickClose();
  void Close();
  void PlaceCamera(float unscaledDelta);

  Ref<Image> _imgBg;
  Ref<GameObject> _cameraTarget;
  Ref<Text> _lblComment;
  Ref<Button> _btnClose;
  Ref<Camera> _camera;
  LambdaFunc _exitCallback;
  Tween _path;
  float _pathSeconds = 0.0f;
  bool _closed = false;
};

}  // namespace dm::game
