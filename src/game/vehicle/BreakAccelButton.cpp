/*
 * Merges the pointer, the keys and the game controllers into one held pedal, _cursorIndex, which
 * the driving code reads through GetCursor. Pointer events go through PedalStep, which finds the
 * pedal under the pointer and redraws the four pictures. Keys and controllers are polled in Update
 * and write the pedal directly through SetCursor, so they come after one another in a fixed order
 * and the last writer wins the frame.
 */
#include "game/vehicle/BreakAccelButton.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/math/Color.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEventData.h"
#include "game/stage/GameView.h"
#include "game/vehicle/VehicleLookup.h"
#include "game/vehicle/KeyBindings.h"

namespace dm::game {

namespace {

constexpr float kHidden = 0.01f;  // alpha of the look that is not showing
constexpr float kTriggerPressed = 0.3f;

Image* ImageOn(Transform* parent, const char* name) {
  Transform* t = parent->Find(name);
  return t != nullptr ? t->gameObject()->GetComponent<Image>() : nullptr;
}

// Replaces the whole colour, so a tint on the image goes back to white.
void SetAlpha(const Ref<Image>& image, float alpha) {
  if (Image* i = image.get()) i->color = Color(1.0f, 1.0f, 1.0f, alpha);
}

// The pedal a game controller holds: the brake wins over the accelerator, as with the keys.
int GamepadPedal() {
  int pedal = PEDAL_NONE;
  for (int pad = 0; pad < kMaxGamepads; ++pad) {
    if (!Input::IsGamepadConnected(pad)) continue;
    if (Input::GetGamepadAxis(pad, GamepadAxis::LeftTrigger) > kTriggerPressed ||
        KeyBindings::Current().PadHeld(pad, DriveAction::Brake)) {
      // Returns at once, so a brake on one controller beats an accelerator found on an earlier
      // one: pad 0 accelerating and pad 1 braking gives PEDAL_BRAKE.
      return PEDAL_BRAKE;
    }
    if (Input::GetGamepadAxis(pad, GamepadAxis::RightTrigger) > kTriggerPressed ||
        KeyBindings::Current().PadHeld(pad, DriveAction::Accelerate)) {
      // No return here, since a later controller may still hold the brake.
      pedal = PEDAL_ACCEL;
    }
  }
  return pedal;
}

}  // namespace

void BreakAccelButton::FindParts() {
  _imgAccel = ImageOn(transform(), "imgAccel");
  _imgBreak = ImageOn(transform(), "imgBreak");
  _imgAcceling = ImageOn(transform(), "imgAcceling");
  _imgBreaking = ImageOn(transform(), "imgBreaking");
}

void BreakAccelButton::Awake() {
  FindParts();
  _gameView = FindGameView(this);
  // The pressed looks lie over the pedals: they must not take the pointer from them.
  if (Image* i = _imgAcceling.get()) i->raycastTarget = false;
  if (Image* i = _imgBreaking.get()) i->raycastTarget = false;
  SetAlpha(_imgAcceling, kHidden);
  SetAlpha(_imgBreaking, kHidden);
}

// With `refresh` false only the index is written, which lets Update repeat a held pedal every
// frame without refreshing the GameView each time. The view is looked up again here in case Awake
// did not find it.
void BreakAccelButton::SetCursor(int cursor, bool refresh) {
  _cursorIndex = cursor;
  if (!refresh) return;
  if (!_gameView) _gameView = FindGameView(this);
  if (GameView* view = _gameView.get()) view->Refresh();
}

void BreakAccelButton::PedalStep(const PointerEventData* data) {
  int cursor = PEDAL_NONE;
  if (data != nullptr) {
    const GameObject* over = data->pointerEnter();
    // The idle pictures stay the hit areas even while faded to kHidden, because Awake takes the
    // pressed looks out of raycasting.
    if (over != nullptr && _imgAccel && over == _imgAccel->gameObject()) {
      cursor = PEDAL_ACCEL;
    } else if (over != nullptr && _imgBreak && over == _imgBreak->gameObject()) {
      cursor = PEDAL_BRAKE;
    }
  }
  // Moving about within one pedal does not refresh the view again. The pictures are redrawn even
  // without a change, because a key may have set the same pedal without touching them.
  if (cursor != _cursorIndex) SetCursor(cursor, true);
  ShowPedals();
}

void BreakAccelButton::ShowPedals() {
  switch (_cursorIndex) {
    case PEDAL_ACCEL:
      SetAlpha(_imgAccel, kHidden);
      SetAlpha(_imgBreak, 1.0f);
      SetAlpha(_imgAcceling, 1.0f);
      SetAlpha(_imgBreaking, kHidden);
      break;
    case PEDAL_BRAKE:
      SetAlpha(_imgAccel, 1.0f);
      SetAlpha(_imgBreak, kHidden);
      SetAlpha(_imgAcceling, kHidden);
      SetAlpha(_imgBreaking, 1.0f);
      break;
    default:
      SetAlpha(_imgAccel, 1.0f);
      SetAlpha(_imgBreak, 1.0f);
      SetAlpha(_imgAcceling, kHidden);
      SetAlpha(_imgBreaking, kHidden);
      break;
  }
}

void BreakAccelButton::OnPointerDown(const PointerEventData* data) {
  if (data == nullptr || Time::timeScale() == 0.0f) return;
  _isClick = true;
  PedalStep(data);
}

void BreakAccelButton::OnDrag(const PointerEventData* data) {
  // A drag counts only after a press that OnPointerDown accepted, so one begun while time stood
  // still does nothing.
  if (data == nullptr || Time::timeScale() == 0.0f || !_isClick) return;
  PedalStep(data);
}

void BreakAccelButton::OnPointerUp(const PointerEventData* data) {
  // A finger lifted while time stands still must let go of the pedal too, or the bus would resume
  // with it held. This path does not look at _isClick.
  if (data == nullptr || Time::timeScale() == 0.0f) {
    PedalStep(nullptr);
    _isClick = false;
    return;
  }
  if (!_isClick) return;
  _isClick = false;
  PedalStep(nullptr);
}

void BreakAccelButton::Update() {
  // Keys in this order, so with both held the brake wins; they leave the pictures alone.
  const KeyBindings& keys = KeyBindings::Current();
  if (keys.Pressed(DriveAction::Accelerate)) SetCursor(PEDAL_ACCEL, true);
  if (keys.Pressed(DriveAction::Brake)) SetCursor(PEDAL_BRAKE, true);
  if (keys.Held(DriveAction::Accelerate)) SetCursor(PEDAL_ACCEL, false);
  if (keys.Held(DriveAction::Brake)) SetCursor(PEDAL_BRAKE, false);
  if (keys.Released(DriveAction::Accelerate)) SetCursor(PEDAL_NONE, true);
  if (keys.Released(DriveAction::Brake)) SetCursor(PEDAL_NONE, true);

  // A game controller works like the keys: press and release refresh, holding keeps it.
  const int pad = GamepadPedal();
  // Compares with the last frame to tell a press or release from a hold. When the controller was
  // idle and still is, nothing is written, so a pedal held by pointer or key survives. Coming
  // after the keys, a held controller pedal overrides theirs.
  if (pad != _heldByDevice) {
    SetCursor(pad, true);
  } else if (pad != PEDAL_NONE) {
    SetCursor(pad, false);
  }
  _heldByDevice = pad;
}

void BreakAccelButton::Fields(FieldVisitor& /*visitor*/) {}

}  // namespace dm::game
