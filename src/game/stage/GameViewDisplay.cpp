// The in-game screen: finding the widgets, and redrawing them on every Refresh — layout by
// control type, panels by mode, the item button and shield gauge, the mission label, the
// cockpit frame and mirrors, the clock and the tutorial pointer.
#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/progress/MainManager.h"
#include "game/stage/GameView.h"
#include "game/stage/MetaInfo.h"
#include "game/ui/EdgePin.h"
#include "game/ui/screens/TutorialPointerImage.h"
#include "game/vehicle/BreakAccelButton.h"
#include "game/vehicle/CameraControlButton.h"
#include "game/vehicle/ControlValues.h"
#include "game/vehicle/GearButton.h"
#include "game/vehicle/HandleButton.h"
#include "game/vehicle/PlayerController.h"
#include "game/vehicle/SteerButton.h"

namespace dm::game {

namespace {

constexpr Color kShieldBlue{0.0f, 0.3372549f, 0.972549f, 1.0f};
constexpr glm::vec3 kPointerJump{8.944272f, -17.888544f, 0.0f};  // 20 units to the lower right
constexpr glm::vec3 kDebugTimerPosition{-450.0f, 20.0f, 0.0f};
constexpr float kMissionPulseScale = 1.3f;
// Length of each half of the pulse; growing and shrinking back take one second together.
constexpr float kMissionPulseSeconds = 0.5f;

// Accepts a null parent, so a missing panel passes through a chain of lookups as null instead of
// needing a check at every step.
Transform* FindIn(const Transform* parent, const char* name) {
  return parent != nullptr ? parent->FindDeep(name) : nullptr;
}
GameObject* ObjectIn(const Transform* parent, const char* name) {
  Transform* t = FindIn(parent, name);
  return t != nullptr ? t->gameObject() : nullptr;
}
template <class T>
T* ComponentIn(const Transform* parent, const char* name) {
  GameObject* object = ObjectIn(parent, name);
  return object != nullptr ? object->GetComponent<T>() : nullptr;
}

// Compares with the object's own state first, so a redraw that changes nothing makes no SetActive
// call.
void SetActive(GameObject* object, bool active) {
  if (object != nullptr && object->activeSelf() != active) object->SetActive(active);
}
template <class T>
void SetActive(const Ref<T>& widget, bool active) {
  if (T* w = widget.get()) SetActive(w->gameObject(), active);
}
// For a Ref<GameObject> this overload is preferred to the template above, because the target is
// itself the object to switch and not a component on one.
void SetActive(const Ref<GameObject>& object, bool active) { SetActive(object.get(), active); }

void SetCameraShown(const Ref<Camera>& camera, bool shown) {
  if (Camera* c = camera.get()) c->SetEnabled(shown);
}

void SetText(const Ref<Text>& label, const std::string& text) {
  if (Text* t = label.get()) t->text = text;
}

// Drops the fraction towards zero, so 14.9 gives 14 and -0.5 gives 0.
int Trunc(float value) { return static_cast<int>(std::trunc(value)); }

}  // namespace

// ---- Widgets -----------------------------------------------------------------------------

void GameView::SetChild() {
  // An absent widget leaves its reference null, and the drawing methods test for that. Children of
  // a panel are searched for inside that panel, so when the panel is missing they become null too
  // and are not matched with a widget of the same name elsewhere.
  const Transform* root = transform();
  _imgFront = ComponentIn<Image>(root, "imgFront");
  _imgParkedCue = ComponentIn<Image>(root, "imgParkedCue");
  _crashFeedback.Find(root);
  _pnlBtns = ObjectIn(root, "pnlBtns");
  const Transform* btns = _pnlBtns ? _pnlBtns->transform() : nullptr;
  _btnPause = ComponentIn<Button>(btns, "btnPause");
  _btnItem = ComponentIn<Button>(btns, "btnItem");
  _lblItem = ComponentIn<Text>(_btnItem ? _btnItem->transform() : nullptr, "lblItem");
  _btnCamera = ComponentIn<Button>(btns, "btnCamera");
  _pnlItemTimer = ComponentIn<GridLayoutGroup>(btns, "pnlItemTimer");
  // Emptied first because the loop appends; a second call would otherwise double the segments.
  _imgItemTimer.clear();
  if (GridLayoutGroup* gauge = _pnlItemTimer.get()) {
    for (Transform* segment : gauge->transform()->children()) {
      // A child without an Image still gets an entry, a null one. ShowShield works out the seconds
      // a segment stands for from its index, so the indices must match the children.
      _imgItemTimer.emplace_back(segment->gameObject()->GetComponent<Image>());
    }
  }

  _pnlParkingInfo = ObjectIn(root, "pnlParkingInfo");
  const Transform* info = _pnlParkingInfo ? _pnlParkingInfo->transform() : nullptr;
  _imgInfoBg1 = ComponentIn<Image>(info, "imgInfoBg1");
  _imgMission = ComponentIn<Image>(_imgInfoBg1 ? _imgInfoBg1->transform() : nullptr, "imgMission");
  _imgInfoBg2 = ComponentIn<Image>(info, "imgInfoBg2");
  _imgInfoBg3 = ComponentIn<Image>(info, "imgInfoBg3");
  _pnlLife = ObjectIn(info, "pnlLife");
  _imgLife.clear();
  if (GameObject* lives = _pnlLife.get()) {
    for (Transform* slot : lives->transform()->children()) {
      // The icon to switch is the first child of its slot. An empty slot adds a null entry, which
      // keeps the indices in step with the lives counted in ShowPanels.
      Transform* icon = slot->childCount() > 0 ? slot->GetChild(0) : nullptr;
      _imgLife.emplace_back(icon != nullptr ? icon->gameObject()->GetComponent<Image>() : nullptr);
    }
  }
  _lblMission = ComponentIn<Text>(info, "lblMission");

  _btnBreakAccel = ComponentIn<BreakAccelButton>(root, "btnBreakAccel");
  const Transform* pedals = _btnBreakAccel ? _btnBreakAccel->transform() : nullptr;
  _imgBreak = ComponentIn<Image>(pedals, "imgBreak");
  _imgAccel = ComponentIn<Image>(pedals, "imgAccel");
  _btnGear = ComponentIn<GearButton>(root, "btnGear");
  _btnHand = ComponentIn<HandleButton>(root, "btnHand");
  _pnlSteer = ObjectIn(root, "pnlSteer");
  _btnSteerLeft = ComponentIn<SteerButton>(root, "btnSteerLeft");
  _btnSteerRight = ComponentIn<SteerButton>(root, "btnSteerRight");
  _btnCameraCon = ComponentIn<CameraControlButton>(root, "btnCameraControl");
  _objDirection = ObjectIn(root, "objDirection");
  _lblTimer = ComponentIn<Text>(root, "lblTimer");
  _imgTimerBg = ObjectIn(root, "imgTimerBg");
  _imgTutoPointer = ComponentIn<TutorialPointerImage>(FindIn(root, "pnlTutorial"), "imgTutoPointer");
  _backMirror = ObjectIn(root, "backMirror");
  _leftMirror = ObjectIn(root, "leftMirror");
  _rightMirror = ObjectIn(root, "rightMirror");
  // Comes last because it attaches listeners to the button references found above.
  WireButtons();
}

void GameView::WireButtons() {
  // The listeners capture a Ref and ask it again at every click, so a click does nothing once the
  // Ref yields null. A captured raw pointer would give no such check.
  Ref<GameView> self(this);
  if (Button* pause = _btnPause.get()) {
    pause->onClick.SetListener([self] {
      if (GameView* view = self.get()) view->OnClickPause();
    });
  }
  if (Button* item = _btnItem.get()) {
    item->onClick.SetListener([self] {
      if (GameView* view = self.get()) view->OnClickItem();
    });
  }
  if (Button* camera = _btnCamera.get()) {
    camera->onClick.SetListener([self] {
      if (GameView* view = self.get()) view->OnClickCamera();
    });
  }
}

// ---- Display update ------------------------------------------------------------------------

void GameView::UpdateDisplay() {
  // The layout has to run before ShowTutorialPointer, which reads the current positions of the
  // pedals and gear images that the layout moves and scales.
  const int controlType = MainManager::Instance()->GetControlType();
  LayoutForControlType(controlType);
  SetActive(_btnPause, _gameMode != GameMode::GM_MULTI);
  ShowPanels();
  ShowItemButton();
  ShowShield();
  ShowMissionLabel();
  ShowCockpit();
  ShowClock();
  ShowTutorialPointer();
}

void GameView::ShowPanels() {
  const bool stage = _gameMode == GameMode::GM_STAGE;
  SetActive(_imgInfoBg1, stage);
  SetActive(_imgInfoBg2, _gameMode == GameMode::GM_CHALLENGE);
  SetActive(_imgInfoBg3, _gameMode == GameMode::GM_MULTI);
  SetActive(_pnlLife, stage);
  if (!stage) return;
  // With a maximum of 2 crashes, one crash leaves 1 life: icon 0 stays on and icon 1 goes off. The
  // lower bound of 0 covers a crash count beyond the maximum.
  const int lives = std::max(0, MetaInfo::stageCrashCountMax - _crashCount);
  for (size_t i = 0; i < _imgLife.size(); ++i) SetActive(_imgLife[i], static_cast<int>(i) < lives);
  // The third icon stands for the star and not for a life. This must follow the loop, which has
  // just switched icon 2 by the life count.
  if (_imgLife.size() > 2) SetActive(_imgLife[2], _isGetStar);
}

void GameView::ShowItemButton() {
  Button* item = _btnItem.get();
  if (item == nullptr) return;
  SetActive(item->gameObject(), _gameMode != GameMode::GM_MULTI);
  // The button works while less than three segments' worth of shield time is left: 3 * 15 = 45
  // seconds, and at exactly 45 it is disabled.
  item->SetInteractable(_itemTime < 3.0f * static_cast<float>(MetaInfo::itemTimer));
  SetText(_lblItem, std::to_string(MainManager::Instance()->GetItem(0)));
}

void GameView::ShowShield() {
  // The remaining item time alone decides the picture: the body colour, which of the two shield
  // objects is active and how the gauge is filled. The method keeps no state of its own, so it can
  // be called at any moment. A missing player, car model or shield object skips just the parts
  // that need it.
  const float t = _itemTime;
  GameObject* body = nullptr;
  if (PlayerController* player = _player.get()) body = player->carModel();
  MeshRenderer* bodyRenderer = body != nullptr ? body->GetComponent<MeshRenderer>() : nullptr;
  GameObject* shield = body != nullptr ? ObjectIn(body->transform(), "Shield") : nullptr;
  GameObject* shield2 = body != nullptr ? ObjectIn(body->transform(), "Shield2") : nullptr;
  auto setBodyColor = [bodyRenderer](const Color& color) {
    if (bodyRenderer == nullptr) return;
    if (Material* material = bodyRenderer->material()) material->SetColor(color);
  };
  // Switches off the renderer on the object itself; the object stays active.
  auto hideMesh = [](GameObject* object) {
    if (object == nullptr) return;
    if (MeshRenderer* renderer = object->GetComponent<MeshRenderer>()) renderer->SetEnabled(false);
  };

  // With no time left, everything the item switched on is undone, including the tint of the body,
  // which would otherwise stay at its last blink colour.
  if (t <= 0.0f) {
    SetActive(_pnlItemTimer, false);
    SetActive(shield, false);
    SetActive(shield2, false);
    setBodyColor(Colors::White);
    return;
  }
  if (t > kShieldSteadySeconds) {
    setBodyColor(kShieldBlue);
  } else {
    // Blinks once a second between white (w = 0) and blue (w = 1).
    const float w = 2.0f * std::fabs(std::trunc(t) - t + 0.5f);
    // At t = 3.5 the weight is 0 and the body white; at 3.25 it is 2 * |3 - 3.25 + 0.5| = 0.5,
    // giving (0.5, 0.665, 0.98); at 3.0 it is 1, giving (0, 0.33, 0.96), close to the steady blue.
    setBodyColor(Color{1.0f - w, 1.0f - w + 0.33f * w, 1.0f - w + 0.96f * w, 1.0f});
  }
  SetActive(_pnlItemTimer, true);
  // The last 5 seconds use the second shield object in place of the first. Each branch switches
  // one on and the other off, so both are not left active.
  if (t <= static_cast<float>(MetaInfo::itemBlickTimer)) {
    SetActive(shield, false);
    SetActive(shield2, true);
    hideMesh(shield2);
  } else {
    SetActive(shield, true);
    SetActive(shield2, false);
    hideMesh(shield);
  }
  const float segmentSeconds = static_cast<float>(MetaInfo::itemTimer);
  for (size_t i = 0; i < _imgItemTimer.size(); ++i) {
    Image* segment = _imgItemTimer[i].get();
    if (segment == nullptr) continue;
    // The share of this segment's 15 seconds that is left. At t = 20, segment 0 gets 20 / 15 =
    // 1.33 and is drawn full, segment 1 gets 5 / 15 = 0.33, and segment 2 gets -0.67 and is
    // hidden.
    const float v = (t - static_cast<float>(i) * segmentSeconds) / segmentSeconds;
    if (v <= 0.0f) {
      SetActive(segment->gameObject(), false);
      continue;
    }
    SetActive(segment->gameObject(), true);
    segment->SetFillAmount(std::min(v, 1.0f));
    // The label is the segment's second child; a segment with fewer children is drawn without a
    // figure.
    Transform* labelObject = segment->transform()->childCount() > 1 ? segment->transform()->GetChild(1) : nullptr;
    if (Text* label = labelObject != nullptr ? labelObject->gameObject()->GetComponent<Text>() : nullptr) {
      // The figure appears on the segment now running down, counted from that segment's start: at
      // t = 20, segment 1 shows 20 - 15 = 5. Full segments before it have v above 1 and an empty
      // label.
      label->text = v <= 1.0f ? std::to_string(Trunc(t) - static_cast<int>(i) * MetaInfo::itemTimer) : "";
    }
  }
}

void GameView::ShowMissionLabel() {
  Text* label = _lblMission.get();
  if (label == nullptr) return;
  const std::string text = MissionText();
  // The picture pulses when one text replaces another. The first text, which replaces an empty
  // label, appears without a pulse.
  if (text != label->text && !label->text.empty()) {
    if (Image* mission = _imgMission.get()) {
      Transform* target = mission->transform();
      // Stops a pulse still running on the same transform, so two tweens do not set its scale
      // against each other.
      DOKill(target);
      // The second half starts from the completion callback, which holds a Ref and checks it, as
      // the image may be gone by then.
      DOScale(target, kMissionPulseScale, kMissionPulseSeconds).OnComplete([ref = Ref<Image>(mission)] {
        if (Image* m = ref.get()) DOScale(m->transform(), 1.0f, kMissionPulseSeconds);
      });
    }
  }
  // Stored after the comparison above, which needs the previous text to notice a change.
  label->text = text;
}

void GameView::ShowCockpit() {
  const CameraControlButton* camera = _btnCameraCon.get();
  const GearButton* gear = _btnGear.get();
  // Camera type 3 is the view that shows the front frame and the side mirrors. A missing camera
  // control counts as any other view, and a missing gear selector as not being in reverse.
  const bool cockpit = camera != nullptr && camera->GetCameraType() == 3;
  const bool reverse = gear != nullptr && gear->GetCursor() == GEAR_REVERSE;
  SetActive(_imgFront, cockpit);
  SetActive(_leftMirror, cockpit);
  SetActive(_rightMirror, cockpit);
  SetCameraShown(_leftCamera, cockpit);
  SetCameraShown(_rightCamera, cockpit);
  // Reverse gear brings up the back mirror in any view. The mirror and its camera take the same
  // condition, so they are switched on and off together.
  SetActive(_backMirror, cockpit || reverse);
  SetCameraShown(_backCamera, cockpit || reverse);
}

void GameView::ShowClock() {
  Text* label = _lblTimer.get();
  if (label == nullptr) return;
  const bool shown = _gameMode == GameMode::GM_CHALLENGE || _gameMode == GameMode::GM_MULTI ||
                     MetaInfo::debugRecord || MetaInfo::debugShowTimer;
  SetActive(label->gameObject(), shown);
  // The debug timer is drawn without the background, at a position of its own.
  SetActive(_imgTimerBg, shown && !MetaInfo::debugShowTimer);
  if (MetaInfo::debugShowTimer) label->transform()->SetLocalPosition(kDebugTimerPosition);
  // Whole seconds with the fraction dropped: 59.9 is shown as 59.
  label->text = std::to_string(Trunc(_playTime));
}

void GameView::PointAtGear(int gear, int controlType) {
  TutorialPointerImage* pointer = _imgTutoPointer.get();
  const GearButton* selector = _btnGear.get();
  GameObject* image = selector != nullptr ? selector->GearImage(gear) : nullptr;
  if (pointer == nullptr) return;
  // The button layout keeps the gear selector where the first layout has it.
  const bool gearOnRight = controlType == CONTROL_WHEEL_RIGHT || controlType == CONTROL_STEER_BUTTONS;
  // Without a picture for the gear, or with a control type that is none of the three layouts,
  // there is nothing to point at, and a pointer left from an earlier call is hidden.
  if (image == nullptr || (!gearOnRight && controlType != CONTROL_WHEEL_LEFT)) {
    pointer->Hide();
    return;
  }
  const glm::vec3 center = image->transform()->position();
  // The offset and the flag are mirrored with the layout: the selector sits at x = 557 in the
  // first and third layouts and at x = -557 in the second.
  if (gearOnRight) {
    pointer->SetTarget(center, glm::vec3(-20.0f, 0.0f, 0.0f), false);
  } else {
    pointer->SetTarget(center, glm::vec3(20.0f, 0.0f, 0.0f), true);
  }
}

void GameView::ShowTutorialPointer() {
  TutorialPointerImage* pointer = _imgTutoPointer.get();
  if (pointer == nullptr) return;
  // Hidden outside the tutorial and outside the playing phase, so a pointer set during play does
  // not stay up afterwards.
  if (!_isTutorial || _gP != GamePhase::GP_PLAYING) {
    pointer->Hide();
    return;
  }
  const int controlType = MainManager::Instance()->GetControlType();
  const BreakAccelButton* pedals = _btnBreakAccel.get();
  // Missing pedals count as no pedal pressed.
  const int pedal = pedals != nullptr ? pedals->GetCursor() : PEDAL_NONE;
  const GearButton* gear = _btnGear.get();
  const glm::vec3 up{0.0f, 1.0f, 0.0f};
  const glm::vec3 right{1.0f, 0.0f, 0.0f};
  // Being on the parking area takes priority over the stage number. The pointer asks for the brake
  // first and, once that is pressed, for the park gear; letting go of the brake brings it back to
  // the pedal.
  if (_isOnParkingArea) {
    if (pedal != PEDAL_BRAKE) {
      if (Image* brake = _imgBreak.get()) {
        pointer->SetTarget(brake->transform()->position() + 20.0f * up + 20.0f * right, kPointerJump, false);
      } else {
        pointer->Hide();
      }
    } else {
      PointAtGear(GEAR_PARK, controlType);
    }
  } else if (_stageNumber == 2) {
    // In stage 2 the pointer stays on the reverse gear until that gear is selected.
    if (gear != nullptr && gear->GetCursor() != GEAR_REVERSE) {
      PointAtGear(GEAR_REVERSE, controlType);
    } else {
      pointer->Hide();
    }
  } else if (_stageNumber == 1) {
    Image* accel = _imgAccel.get();
    // In stage 1 the pointer stays on the accelerator until it is pressed, and returns when it is
    // released.
    if (pedal != PEDAL_ACCEL && accel != nullptr) {
      pointer->SetTarget(accel->transform()->position(), kPointerJump, false);
    } else {
      pointer->Hide();
    }
  } else {
    pointer->Hide();
  }
}

}  // namespace dm::game
