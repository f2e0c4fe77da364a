#include "game/vehicle/SteerButton.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/json/FieldVisitor.h"
#include "game/vehicle/HandleButton.h"

namespace dm::game {

void SteerButton::Awake() {
  if (Transform* pressed = transform()->Find("imgPressed")) _imgPressed = pressed->gameObject();
  SetHeld(false);
}

HandleButton* SteerButton::Wheel() {
  if (_wheel.get() == nullptr) {
    if (GameObject* wheel = GameObject::Find("btnHand")) _wheel = wheel->GetComponent<HandleButton>();
  }
  return _wheel.get();
}

void SteerButton::OnPointerDown(const PointerEventData* data) {
  // Like the other controls, a press while the game stands still is ignored.
  if (data == nullptr || Time::timeScale() == 0.0f) return;
  SetHeld(true);
}

// Also the release the in-game view calls with no pointer when it pauses the game.
void SteerButton::OnPointerUp(const PointerEventData* /*data*/) { SetHeld(false); }

// A layout change hides the buttons; a finger still on one must not keep steering.
void SteerButton::OnDisable() { SetHeld(false); }

void SteerButton::SetHeld(bool held) {
  if (HandleButton* wheel = Wheel()) wheel->HoldSteerButton(_direction, held);
  _isHeld = held;
  if (GameObject* pressed = _imgPressed.get()) {
    if (pressed->activeSelf() != held) pressed->SetActive(held);
  }
}

void SteerButton::Fields(FieldVisitor& visitor) { visitor.Field("direction", _direction); }

}  // namespace dm::game
