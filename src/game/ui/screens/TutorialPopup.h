#pragma once
// The tutorial of stages 1 and 3: a hand demonstrates a gesture while the camera reacts
// (stage 1: dragging turns the camera; stage 3: turning the steering wheel, or pressing the
// right steering button in the button layout). It closes itself
// when the demonstration ends; the back key cannot skip it. Runs on real time.
#include <glm/vec3.hpp>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Object.h"
#include "engine/tween/Tween.h"
#include "game/ui/ViewBase.h"

namespace dm {
class Image;
}  // namespace dm

namespace dm::game {

class CameraControlButton;
class CameraTraking;

class TutorialPopup : public ViewBase {
  DM_COMPONENT(TutorialPopup)

 public:
  static const char* GetViewName() { return "TutorialPopup"; }

  static constexpr float kMoveSeconds = 0.5f;
  static constexpr float kPauseSeconds = 0.1f;
  static constexpr float kSweepSeconds = 0.8f;
  static constexpr float kSweepPauseSeconds = 0.3f;
  static constexpr float kHandRadius = 160.0f;

  void SetChild() override;
  void Initialize(const Options& options) override;
  void BackKeyAction() override {}
  void OnDestroy() override;

  // Seconds the running demonstration lasts (0 when none runs).
  float demoSeconds() const { return _demoSeconds; }

 private:
  void StartCameraDrag();
  void StartSteering();
  void StartSteerButton();
  // The picture of the control being taught: the wheel, or the right steering button.
  void ShowTaughtControl(bool steerButton);
  void Finish();
  void FollowCameraTarget() const;
  void SteerCameraWithHand() const;

  Ref<Image> _imgBg;
  Ref<Image> _imgSideArrow;
  Ref<Image> _imgSteeringArrow;
  Ref<Image> _imgHand;
  Ref<Image> _imgHandle;
  int _stageNum = 0;
  glm::vec3 _targetPos{0.0f};
  bool _steerButtons = false;  // the player steers with the buttons (options "steerButtons")
  LambdaFunc _exitCallback;
  Ref<CameraControlButton> _cameraControl;
  Ref<CameraTraking> _cameraTraking;
  Ref<GameObject> _cameraTarget;
  float _handAngle = 0.0f;
  Sequence _sequence;
  float _demoSeconds = 0.0f;
  bool _finished = false;
};

}  // namespace dm::game
