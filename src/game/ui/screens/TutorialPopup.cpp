/*
 * Plays a short demonstration with a moving hand, chosen by the stage number: a camera drag for
 * stage 1, the wheel or the steer button for stage 3, and nothing for stages 2 and 4, which close
 * again. Initialize reads the options, finds the widgets and camera objects, and starts one tween
 * sequence. That sequence runs on unscaled time and moves the main camera itself, because the
 * game's time is stopped. Its end leads to Finish, which hides the popup and then runs the exit
 * callback.
 */
#include "game/ui/screens/TutorialPopup.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweening.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/UIManager.h"
#include "game/vehicle/CameraControlButton.h"
#include "game/vehicle/CameraTraking.h"

namespace dm::game {

namespace {
constexpr float kSweepFrom = 2.617994f;  // 150 degrees: the hand starts left of the wheel's top
constexpr float kSweepTo = 0.5235988f;   // 30 degrees: and ends right of it
// The hand's offset from the control while it is not touching it; moving from here to the target
// reads as putting the finger down.
const glm::vec3 kHandRest{10.0f, -10.0f, 0.0f};
constexpr float kDragReach = 150.0f;
constexpr float kSteeringArrowRise = 100.0f;
// The button layout's demonstration: the hand comes in from the lower right and presses.
const glm::vec3 kPressFrom{60.0f, -90.0f, 0.0f};
// One fifth of kPressFrom on both axes (60 to 12, -90 to -18), so the hand moves along a straight
// line towards the control's centre.
const glm::vec3 kPressAt{12.0f, -18.0f, 0.0f};
const glm::vec2 kWheelPictureSize{250.0f, 250.0f};
const glm::vec2 kButtonPictureSize{170.0f, 170.0f};

// Null when the child or its Image is absent; the Ref is then empty, which TransformOf and
// SetShown accept.
Image* ImageIn(const Transform* root, const char* name) {
  Transform* t = root->FindDeep(name);
  return t != nullptr ? t->gameObject()->GetComponent<Image>() : nullptr;
}
Transform* TransformOf(const Ref<Image>& image) {
  Image* i = image.get();
  return i != nullptr ? i->transform() : nullptr;
}
void SetShown(const Ref<Image>& image, bool shown) {
  if (Image* i = image.get()) i->gameObject()->SetActive(shown);
}
}  // namespace

void TutorialPopup::SetChild() {
  Transform* root = transform();
  _imgBg = ImageIn(root, "imgBg");
  _imgSideArrow = ImageIn(root, "imgSideArrow");
  _imgSteeringArrow = ImageIn(root, "imgSteeringArrow");
  _imgHand = ImageIn(root, "imgHand");
  _imgHandle = ImageIn(root, "imgHandle");
}

void TutorialPopup::Initialize(const Options& options) {
  // TryGet leaves a field alone when its key is absent or has another type, so a reused popup then
  // keeps the value of its last opening.
  options.TryGet("stageNum", _stageNum);
  options.TryGet("targetPos", _targetPos);
  options.TryGet("steerButtons", _steerButtons);
  options.TryGet("exit", _exitCallback);
  SetChild();
  GameObject* control = GameObject::Find("btnCameraControl");
  _cameraControl = control != nullptr ? control->GetComponent<CameraControlButton>() : nullptr;
  GameObject* mainCamera = GameObject::Find("MainCamera");
  _cameraTraking = mainCamera != nullptr ? mainCamera->GetComponent<CameraTraking>() : nullptr;
  _cameraTarget = GameObject::Find("MainCameraTarget");
  // The popup is hidden and reused, not rebuilt, so a sequence of the last opening must not go on
  // moving the hand beside the new one.
  if (_sequence) _sequence.Kill();
  // Without this reset a reused popup would return at the top of Finish and stay open.
  _finished = false;
  _demoSeconds = 0.0f;

  switch (_stageNum) {
    case 1: StartCameraDrag(); break;
    case 3:
      if (_steerButtons) {
        StartSteerButton();
      } else {
        StartSteering();
      }
      break;
    case 2:
    case 4: {
      // Nothing to show; close once the view framework has finished opening the popup.
      Ref<TutorialPopup> self(this);
      Tweens::DelayedCall(0.0f, [self] {
        if (TutorialPopup* popup = self.get()) popup->Finish();
      }).SetLink(gameObject());
      break;
    }
    default: Log::Warning("TutorialPopup: no tutorial for stage " + std::to_string(_stageNum)); break;
  }
}

void TutorialPopup::FollowCameraTarget() const {
  GameObject* target = _cameraTarget.get();
  GameObject* cameraObject = GameObject::Find("MainCamera");
  if (target == nullptr || cameraObject == nullptr) return;
  // The follower does not run while time is stopped, so the camera is put there directly.
  cameraObject->transform()->SetPositionAndRotation(target->transform()->position(), target->transform()->rotation());
}

void TutorialPopup::SteerCameraWithHand() const {
  Transform* hand = TransformOf(_imgHand);
  if (CameraControlButton* control = _cameraControl.get(); control != nullptr && hand != nullptr) {
    // The hand's distance from the control stands for the drag: at 150 units left of the target
    // the control gets (-150, 0, 0), and on the target it gets zero.
    control->TutorialCameraCon(hand->localPosition() - _targetPos);
  }
  // Comes after the control's call, so the camera is placed from the target as it stands after
  // this step of the drag.
  FollowCameraTarget();
}

void TutorialPopup::StartCameraDrag() {
  SetShown(_imgSteeringArrow, false);
  SetShown(_imgHandle, false);
  Transform* hand = TransformOf(_imgHand);
  Transform* sideArrow = TransformOf(_imgSideArrow);
  if (sideArrow != nullptr) sideArrow->SetLocalPosition(_targetPos);
  // A zero offset, the same value the control gets later when the hand rests on the target.
  if (CameraControlButton* control = _cameraControl.get()) control->TutorialCameraCon(glm::vec3(0.0f));
  if (hand == nullptr) {
    Log::Warning("TutorialPopup: no imgHand; the demonstration is skipped");
    Ref<TutorialPopup> self(this);
    // Deferred as for stages 2 and 4, so that the popup is fully opened before Finish asks
    // UIManager to hide it.
    Tweens::DelayedCall(0.0f, [self] {
      if (TutorialPopup* popup = self.get()) popup->Finish();
    }).SetLink(gameObject());
    return;
  }
  hand->SetLocalPosition(_targetPos + kHandRest);

  // The callbacks hold a Ref in place of this and test it on each call, since they are run later
  // by the tween system.
  Ref<TutorialPopup> self(this);
  const auto steer = [self] {
    if (TutorialPopup* popup = self.get()) popup->SteerCameraWithHand();
  };
  const auto move = [hand](const glm::vec3& to) { return DOLocalMove(hand, to, kMoveSeconds); };
  // Only moves made with drag pass the hand's offset to the camera control; the plain moves to and
  // from the rest position do not.
  const auto drag = [&](const glm::vec3& to) { return move(to).OnUpdate(steer); };
  const glm::vec3 t = _targetPos;

  _sequence = Tweens::Sequence();
  _sequence.Append(move(t)).AppendInterval(kPauseSeconds);
  // Left, right, then back to the centre. The middle step covers 300 units in the same
  // kMoveSeconds as the 150 of its neighbours, so the hand goes twice as far in it.
  _sequence.Append(drag(t + glm::vec3(-kDragReach, 0, 0)))
      .Append(drag(t + glm::vec3(kDragReach, 0, 0)))
      .Append(drag(t));
  _sequence.Append(move(t + kHandRest)).AppendInterval(kPauseSeconds);
  Ref<Image> arrow = _imgSideArrow;
  // A callback inside the sequence, so the arrow turns between the two halves, just before the
  // vertical drags; set directly, it would turn while the sequence is still being built.
  _sequence.AppendCallback([arrow] {
    if (Image* a = arrow.get()) a->transform()->SetLocalEulerAngles({0.0f, 0.0f, 90.0f});
  });
  _sequence.Append(move(t)).AppendInterval(kPauseSeconds);
  _sequence.Append(drag(t + glm::vec3(0, kDragReach, 0)))
      .Append(drag(t + glm::vec3(0, -kDragReach, 0)))
      .Append(drag(t));
  _sequence.Append(move(t + kHandRest)).AppendInterval(kPauseSeconds);
  // Unscaled time keeps the sequence running while the game's time is stopped, and the link ties
  // it to the popup's object.
  _sequence.SetUpdate(true).SetLink(gameObject()).OnUpdate([self] {
    if (TutorialPopup* popup = self.get()) popup->FollowCameraTarget();
  });
  _sequence.OnComplete([self] {
    if (TutorialPopup* popup = self.get()) popup->Finish();
  });
  // Counts the steps appended above: each half has five moves (in, three drags, out) and two
  // pauses. Adding or removing a step means changing these factors too.
  _demoSeconds = 10.0f * kMoveSeconds + 4.0f * kPauseSeconds;
}

// One image serves both lessons, so sprite and size are set on every start; a reused popup may
// still hold the other picture.
void TutorialPopup::ShowTaughtControl(bool steerButton) {
  Image* picture = _imgHandle.get();
  if (picture == nullptr) return;
  picture->SetSpritePath(steerButton ? "Sprites/03_ingame/control/steer_right" : "Sprites/03_ingame/control/handle");
  RectTransform::Require(picture->gameObject())->SetSizeDelta(steerButton ? kButtonPictureSize : kWheelPictureSize);
  // StartCameraDrag turns this image off, so it has to be turned on again here.
  picture->gameObject()->SetActive(true);
  picture->transform()->SetLocalPosition(_targetPos);
}

void TutorialPopup::StartSteering() {
  SetShown(_imgSideArrow, false);
  Transform* hand = TransformOf(_imgHand);
  ShowTaughtControl(false);
  if (Transform* arrow = TransformOf(_imgSteeringArrow)) {
    arrow->SetLocalPosition(_targetPos + glm::vec3(0.0f, kSteeringArrowRise, 0.0f));
  }
  // A missing hand does not end this lesson: the sequence still runs its full length and reaches
  // Finish, unlike in StartCameraDrag.
  if (hand != nullptr) hand->SetLocalPosition(_targetPos);
  FollowCameraTarget();

  Ref<TutorialPopup> self(this);
  Ref<Image> handImage = _imgHand;
  const glm::vec3 centre = _targetPos;
  Tween sweep = Tweens::Float(kSweepFrom, kSweepTo, kSweepSeconds, [self, handImage, centre](float angle) {
    TutorialPopup* popup = self.get();
    if (popup == nullptr) return;
    popup->_handAngle = angle;
    if (Image* h = handImage.get()) {
      // A point on a circle of kHandRadius round the control. At 150 degrees the offset is (-0.87,
      // 0.5) times the radius and at 30 degrees (0.87, 0.5), so the hand passes over the top from
      // left to right.
      h->transform()->SetLocalPosition(centre + kHandRadius * glm::vec3(std::cos(angle), std::sin(angle), 0.0f));
    }
    popup->FollowCameraTarget();
  });
  // Slow start, faster end: halfway through the time a quarter of the 120 degrees is done, so the
  // hand is at 120 degrees.
  sweep.SetEase(Ease::InQuad);
  _handAngle = kSweepFrom;
  _sequence = Tweens::Sequence();
  _sequence.Append(sweep).AppendInterval(kSweepPauseSeconds);
  _sequence.SetLoops(2).SetUpdate(true).SetLink(gameObject());
  _sequence.OnComplete([self] {
    if (TutorialPopup* popup = self.get()) popup->Finish();
  });
  // Two loops, each a sweep and its pause; must match the SetLoops count above.
  _demoSeconds = 2.0f * (kSweepSeconds + kSweepPauseSeconds);
}

// The same length as the wheel's sweep: the hand presses the right button twice.
void TutorialPopup::StartSteerButton() {
  SetShown(_imgSideArrow, false);
  ShowTaughtControl(true);
  if (Transform* arrow = TransformOf(_imgSteeringArrow)) {
    arrow->SetLocalPosition(_targetPos + glm::vec3(0.0f, kSteeringArrowRise, 0.0f));
  }
  Transform* hand = TransformOf(_imgHand);
  if (hand != nullptr) hand->SetLocalPosition(_targetPos + kPressFrom);
  FollowCameraTarget();

  Ref<TutorialPopup> self(this);
  Ref<Image> handImage = _imgHand;
  const glm::vec3 from = _targetPos + kPressFrom;
  const glm::vec3 to = _targetPos + kPressAt;
  Tween press = Tweens::Float(0.0f, 1.0f, kSweepSeconds, [self, handImage, from, to](float t) {
    TutorialPopup* popup = self.get();
    if (popup == nullptr) return;
    // Straight line from start to press point. With the easing below, t is 0.25 at half time,
    // which puts the hand at (48, -72) from the target.
    if (Image* h = handImage.get()) h->transform()->SetLocalPosition(from + (to - from) * t);
    popup->FollowCameraTarget();
  });
  press.SetEase(Ease::InQuad);
  _sequence = Tweens::Sequence();
  // The pause belongs to the loop, so the hand stays on the button for kSweepPauseSeconds after
  // each press.
  _sequence.Append(press).AppendInterval(kSweepPauseSeconds);
  _sequence.SetLoops(2).SetUpdate(true).SetLink(gameObject());
  _sequence.OnComplete([self] {
    if (TutorialPopup* popup = self.get()) popup->Finish();
  });
  _demoSeconds = 2.0f * (kSweepSeconds + kSweepPauseSeconds);
}

// Ends each lesson at most once per opening: the flag is set before anything else, so a repeated
// call, even from within Hide or the callback, returns at once.
void TutorialPopup::Finish() {
  if (_finished) return;
  _finished = true;
  _demoSeconds = 0.0f;
  // Copied before Hide and run last, so the callback finds the popup already off the stack and may
  // open another view, or this one again with a new callback.
  LambdaFunc exit = _exitCallback;
  // Passing false keeps the popup object in the cache for the next opening, which is why
  // Initialize resets its state.
  UIManager::Instance()->Hide(GetViewName(), false);
  if (exit) exit();
}

void TutorialPopup::OnDestroy() {
  // The test skips a popup that never started a sequence, as for stages 2 and 4.
  if (_sequence) _sequence.Kill();
}

}  // namespace dm::game
