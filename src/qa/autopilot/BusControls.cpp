#include "qa/autopilot/BusControls.h"

#include <algorithm>
#include <cmath>

#include <glm/vec2.hpp>

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/PointerEventData.h"
#include "game/vehicle/BreakAccelButton.h"
#include "game/vehicle/GearButton.h"
#include "game/vehicle/HandleButton.h"
#include "game/vehicle/KeyBindings.h"
#include "game/vehicle/SteerButton.h"

namespace dm::game {

namespace {

// The pointer holds the wheel this far from its hub (UI units), well clear of the horn.
constexpr float kGripRadius = 120.0f;
constexpr int kAutopilotPointerId = 7;
constexpr int kSteerLeftPointerId = 8;
constexpr int kSteerRightPointerId = 9;
// With the buttons the wheel only moves at their rate; closer than this it counts as there.
constexpr float kButtonDeadBand = 5.0f;

template <class T>
T* FindControl(const char* name) {
  GameObject* object = GameObject::Find(name);
  return object != nullptr ? object->GetComponent<T>() : nullptr;
}

}  // namespace

float WheelForSteer(float steerDegrees, float maxSteeringAngle) {
  // The bus steers wheel x max / -540: a positive (right) steer is a clockwise wheel.
  if (maxSteeringAngle <= 0.0f) return 0.0f;
  return std::clamp(-steerDegrees * 540.0f / maxSteeringAngle, -540.0f, 540.0f);
}

bool BusControls::Bind() {
  if (_wheel.get() == nullptr) _wheel = FindControl<HandleButton>("btnHand");
  if (_gear.get() == nullptr) _gear = FindControl<GearButton>("btnGear");
  if (_pedals.get() == nullptr) _pedals = FindControl<BreakAccelButton>("btnBreakAccel");
  if (_steerLeft.get() == nullptr) _steerLeft = FindControl<SteerButton>("btnSteerLeft");
  if (_steerRight.get() == nullptr) _steerRight = FindControl<SteerButton>("btnSteerRight");
  return bound();
}

bool BusControls::bound() const { return _wheel.get() != nullptr && _gear.get() != nullptr && _pedals.get() != nullptr; }

float BusControls::wheel() const { return _wheel.get() != nullptr ? _wheel->GetAngle() : 0.0f; }

int BusControls::gear() const { return _gear.get() != nullptr ? _gear->GetCursor() : GEAR_FORWARD; }

void BusControls::PressWheel() {
  HandleButton* wheel = _wheel.get();
  if (wheel == nullptr) return;
  // The wheel's hub and scale in window pixels, read back through its own conversion.
  const glm::vec2 hubOffset = wheel->ToWheelPoint(glm::vec2(0.0f));
  const glm::vec2 unit = wheel->ToWheelPoint(glm::vec2(1.0f)) - hubOffset;
  if (unit.x == 0.0f || unit.y == 0.0f) return;
  _pointAngle = 90.0f;
  PointerEventData data;
  data.pointerId = kAutopilotPointerId;
  const float a = _pointAngle * 0.017453292f;
  const glm::vec2 wanted(kGripRadius * std::cos(a), kGripRadius * std::sin(a));
  data.position = (wanted - hubOffset) / unit;
  data.pressPosition = data.position;
  wheel->OnPointerDown(&data);
  _wheelHeld = wheel->isHandling();
}

bool BusControls::UsesSteerButtons() const {
  const HandleButton* wheel = _wheel.get();
  const SteerButton* left = _steerLeft.get();
  const SteerButton* right = _steerRight.get();
  return wheel != nullptr && !wheel->isShown() && left != nullptr && right != nullptr &&
         left->gameObject()->activeInHierarchy() && right->gameObject()->activeInHierarchy();
}

void BusControls::HoldSteerButton(SteerButton* button, bool held, bool& isHeld) {
  if (button == nullptr) return;
  // The button may have been let go behind our back (a pause releases every control).
  if (isHeld && !button->isHeld()) isHeld = false;
  if (held == isHeld) return;
  PointerEventData data;
  data.pointerId = button == _steerLeft.get() ? kSteerLeftPointerId : kSteerRightPointerId;
  if (held) {
    button->OnPointerDown(&data);
    isHeld = button->isHeld();
  } else {
    button->OnPointerUp(&data);
    isHeld = false;
  }
}

void BusControls::SetWheelWithButtons(float degrees) {
  const float error = std::clamp(degrees, -540.0f, 540.0f) - _wheel->GetAngle();
  // Counter-clockwise (a larger angle) is the left button.
  HoldSteerButton(_steerLeft.get(), error > kButtonDeadBand, _steerLeftHeld);
  HoldSteerButton(_steerRight.get(), error < -kButtonDeadBand, _steerRightHeld);
}

void BusControls::SetWheel(float degrees, float maxDegreesPerFrame) {
  HandleButton* wheel = _wheel.get();
  if (wheel == nullptr) return;
  if (UsesSteerButtons()) {
    SetWheelWithButtons(degrees);
    return;
  }
  if (!_wheelHeld || !wheel->isHandling()) {
    _wheelHeld = false;
    PressWheel();
    if (!_wheelHeld) return;
  }
  const glm::vec2 hubOffset = wheel->ToWheelPoint(glm::vec2(0.0f));
  const glm::vec2 unit = wheel->ToWheelPoint(glm::vec2(1.0f)) - hubOffset;
  if (unit.x == 0.0f || unit.y == 0.0f) return;
  float remaining = std::clamp(degrees, -540.0f, 540.0f) - wheel->GetAngle();
  remaining = std::clamp(remaining, -maxDegreesPerFrame, maxDegreesPerFrame);
  // Drag around the hub in pieces well under half a turn, so each piece reads as meant.
  while (std::fabs(remaining) > 0.01f) {
    const float piece = std::clamp(remaining, -60.0f, 60.0f);
    _pointAngle += piece;
    remaining -= piece;
    const float a = _pointAngle * 0.017453292f;
    const glm::vec2 wanted(kGripRadius * std::cos(a), kGripRadius * std::sin(a));
    PointerEventData data;
    data.pointerId = kAutopilotPointerId;
    data.position = (wanted - hubOffset) / unit;
    wheel->OnDrag(&data);
  }
  _pointAngle = std::fmod(_pointAngle, 360.0f);
}

void BusControls::SetGear(int gear) {
  GearButton* selector = _gear.get();
  if (selector == nullptr || selector->GetCursor() == gear) return;
  selector->SelectGear(gear);
}

void BusControls::SetPedal(int pedal) {
  if (pedal == _pedal) return;
  // Through the player's own bindings, so a remapped keyboard drives the same.
  const KeyBindings& keys = KeyBindings::Current();
  if (_pedal == PEDAL_ACCEL) Input::InjectKey(keys.PrimaryKey(DriveAction::Accelerate), false);
  if (_pedal == PEDAL_BRAKE) Input::InjectKey(keys.PrimaryKey(DriveAction::Brake), false);
  if (pedal == PEDAL_ACCEL) Input::InjectKey(keys.PrimaryKey(DriveAction::Accelerate), true);
  if (pedal == PEDAL_BRAKE) Input::InjectKey(keys.PrimaryKey(DriveAction::Brake), true);
  _pedal = pedal;
}

void BusControls::Release() {
  SetPedal(PEDAL_NONE);
  if (_wheelHeld && _wheel.get() != nullptr) _wheel->OnPointerUp(nullptr);
  _wheelHeld = false;
  HoldSteerButton(_steerLeft.get(), false, _steerLeftHeld);
  HoldSteerButton(_steerRight.get(), false, _steerRightHeld);
}

}  // namespace dm::game
