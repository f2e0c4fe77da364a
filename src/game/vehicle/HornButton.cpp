#include "game/vehicle/HornButton.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "game/vehicle/HandleButton.h"

namespace dm::game {

void HornButton::OnPointerDown(const PointerEventData* data) {
  // Like the wheel's hub, ignored while the game stands still.
  if (data == nullptr || Time::timeScale() == 0.0f) return;
  GameObject* wheel = GameObject::Find("btnHand");
  if (HandleButton* handle = wheel != nullptr ? wheel->GetComponent<HandleButton>() : nullptr) handle->Horn();
}

void HornButton::Fields(FieldVisitor& /*visitor*/) {}

}  // namespace dm::game
