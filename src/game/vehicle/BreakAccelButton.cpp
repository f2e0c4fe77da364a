/*
 * Turns pointer, keyboard and controller input into one pedal index, which other code reads
 * through GetCursor. Every source writes it through SetCursor, whose refresh flag decides whether
 * GameView is told as well. Pointer events go through PedalStep, which also redraws the pedals;
 * Update polls keys and controllers and changes only the index. The last writer in a frame wins.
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

namespace dm::game {

namespace {

constexpr float kHidden = 0.01f;  // alpha of the look that is not showing
constexpr float kTriggerPressed = 0.3f;

Image* ImageOn(Transform* parent, const char* name) {
  Transform* t = parent->Find(name);
  return t != nullptr ? t->gameObject()->GetComponent<Image>() : nullptr;
}

void SetAlpha(const Ref<Image>& image, float alpha) {
  // This replaces the whole colour with white, so a tint set on the image is lost.
  if (Image* i = image.get()) i->color = Color(1.0f, 1.0f, 1.0f, alpha);
}

// The pedal a game controller holds: 2 (brake) wins over 1, as with the keys.
int GamepadPedal() {
  // A brake returns at once, while an accelerator is only remembered because a later controller
  // may still be braking: A on the first and B on the second gives 2.
  int pedal = 0;
  for (int pad = 0; pad < kMaxGamepads; ++pad) {
    if (!Input::IsGamepadConnected(pad)) continue;
    if (Input::GetGamepadAxis(pad, GamepadAxis::LeftTrigger) > kTriggerPressed ||
        Input::GetGamepadButton(pad, GamepadButton::B)) {
      return 2;
    }
    if (Input::GetGamepadAxis(pad, GamepadAxis::RightTrigger) > kTriggerPressed ||
        Input::GetGamepadButton(pad, GamepadButton::A)) {
      pedal = 1;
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

// With refresh set, the view is told even when the index is unchanged, so callers decide when that
// is worthwhile. The index is stored first so that it is already current during the view's
// Refresh.
void BreakAccelButton::SetCursor(int cursor, bool refresh) {
  _cursorIndex = cursor;
  if (!refresh) return;
  if (!_gameView) _gameView = FindGameView(this);
  if (GameView* view = _gameView.get()) view->Refresh();
}

void BreakAccelButton::PedalStep(const PointerEventData* data) {
  int cursor = 0;
  if (data != nullptr) {
    // The test is against the idle images because the pressed looks were taken out of raycasting
    // in Awake. Null data, or a pointer over neither pedal, leaves 0.
    const GameObject* over = data->pointerEnter();
    if (over != nullptr && _imgAccel && over == _imgAccel->gameObject()) {
      cursor = 1;
    } else if (over != nullptr && _imgBreak && over == _imgBreak->gameObject()) {
      cursor = 2;
    }
  }
  // Moving within one pedal does not refresh the view again; only sliding on, off or across does.
  if (cursor != _cursorIndex) SetCursor(cursor, true);
  ShowPedals();
}

// Only alpha changes here. The idle image is never deactivated, because it is the hit area that
// PedalStep compares against while the pressed look covers it.
void BreakAccelButton::ShowPedals() {
  switch (_cursorIndex) {
    case 1:
      SetAlpha(_imgAccel, kHidden);
      SetAlpha(_imgBreak, 1.0f);
      SetAlpha(_imgAcceling, 1.0f);
      SetAlpha(_imgBreaking, kHidden);
      break;
    case 2:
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
  // A drag counts only after an accepted press, so one that began while time was stopped has no
  // effect.
  if (data == nullptr || Time::timeScale() == 0.0f || !_isClick) return;
  PedalStep(data);
}

void BreakAccelButton::OnPointerUp(const PointerEventData* data) {
  // A release during a pause still lets go of the pedal, whether or not a press was recorded;
  // otherwise the index would stay set when time resumes.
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
  if (Input::GetKeyDown(Key::X)) SetCursor(1, true);
  if (Input::GetKeyDown(Key::Z)) SetCursor(2, true);
  // Holding a key writes the index again each frame without a refresh, so the view is not
  // refreshed on every frame of a long press.
  if (Input::GetKey(Key::X)) SetCursor(1, false);
  if (Input::GetKey(Key::Z)) SetCursor(2, false);
  if (Input::GetKeyUp(Key::X)) SetCursor(0, true);
  if (Input::GetKeyUp(Key::Z)) SetCursor(0, true);

  // A game controller works like the keys: press and release refresh, holding keeps it.
  const int pad = GamepadPedal();
  // Controllers come after the keys, so a held trigger overrides them. When no pedal is held now
  // or was last frame, neither branch runs and the index from the pointer or keys survives. A
  // direct switch from 1 to 2 counts as a change and refreshes.
  if (pad != _heldByDevice) {
    SetCursor(pad, true);
  } else if (pad != 0) {
    SetCursor(pad, false);
  }
  _heldByDevice = pad;
}

void BreakAccelButton::Fields(FieldVisitor& /*visitor*/) {}

}  // namespace dm::game
