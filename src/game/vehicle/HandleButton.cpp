/*
 * Keeps the steering wheel's angle in _RotZ, changed by pointer drags, held keys or steering
 * buttons, a controller's stick, or the spring back to centre. A drag comes first: while
 * _isHandling is set, the per-frame steering and the spring both stand aside. Otherwise Update
 * lets the held inputs act and springs back only when none of them did. The angle is kept within
 * kMaxAngle either way, and ShowRotation copies it to the picture.
 */
#include "game/vehicle/HandleButton.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/json/FieldVisitor.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"
#include "game/audio/AudioManager.h"
#include "game/objects/PatrolCar2Object.h"
#include "game/stage/MetaInfo.h"
#include "game/vehicle/KeyBindings.h"

namespace dm::game {

namespace {

constexpr float kStickDeadZone = 0.15f;
// How fast the wheel follows a game controller's stick, degrees per second.
constexpr float kStickFollowSpeed = 900.0f;

float RadiansToDegrees(float r) { return r * 57.29578f; }

}  // namespace

void HandleButton::Awake() {
  Transform* picture = transform()->Find("imgHandle");
  _wheelPicture = picture != nullptr ? picture : transform();
  ShowRotation();
}

glm::vec2 HandleButton::ToWheelPoint(const glm::vec2& screenPosition) const {
  // At least 1, so that a window without size does not cause a division by zero below.
  const int width = std::max(1, Screen::width());
  const int height = std::max(1, Screen::height());
  const glm::vec2 screenSize(static_cast<float>(width), static_cast<float>(height));
  const glm::vec2 halfScreen(static_cast<float>(width / 2), static_cast<float>(height / 2));

  // The pointer and the wheel's centre, both in UI units about the centre of the UI root.
  glm::vec2 rootSize(1280.0f, 720.0f);
  glm::vec2 wheelCentre(transform()->localPosition());
  Canvas* canvas = Canvas::Of(gameObject());
  if (canvas != nullptr) canvas = canvas->rootCanvas();
  if (canvas != nullptr && canvas->rectTransform() != nullptr) {
    RectTransform* root = canvas->rectTransform();
    rootSize = root->size();
    wheelCentre = glm::vec2(root->transform()->InverseTransformPoint(transform()->position()));
  }
  // In the wheel's own units: a wheel drawn bigger has a bigger hub to tap for the horn.
  const float scale = transform()->localScale().x > 0.0f ? transform()->localScale().x : 1.0f;
  // Window pixels become root units, then offsets from the wheel. In a 1920 x 1080 window on a
  // 1280 x 720 root, a pointer at (1440, 540) is 480 pixels right of the middle, which is 320
  // units; with the wheel at (300, 0) and scale 2 the result is (10, 0).
  return ((screenPosition - halfScreen) * rootSize / screenSize - wheelCentre) / scale;
}

void HandleButton::OnPointerDown(const PointerEventData* data) {
  if (data == nullptr || Time::timeScale() == 0.0f) return;
  _isHandling = true;
  _point = ToWheelPoint(data->position);
  if (glm::length(_point) < kHornRadius) {
    // A press on the hub is not a drag, so later drag events of the same press leave the wheel
    // alone.
    _isHandling = false;
    Horn();
  }
}

// The sound plays even if the bus or the object group cannot be found. Only direct children of the
// group are searched.
void HandleButton::Horn() {
  AudioManager::Instance()->PlaySFX("Sounds/SFX/Sn26", 0.0f, 0.0f, false);
  GameObject* bus = GameObject::Find("PlayerCar");
  GameObject* objects = GameObject::Find("Object");
  if (bus == nullptr || objects == nullptr) return;
  const glm::vec3 busPosition = bus->transform()->position();
  // Copy first: a car that hears the horn may rearrange the group.
  const std::vector<Transform*> children = objects->transform()->children();
  for (Transform* child : children) {
    if (glm::distance(child->position(), busPosition) > MetaInfo::carHornDistance) continue;
    if (auto* car = child->gameObject()->GetComponent<PatrolCar2Object>()) car->OnHearAHorn();
  }
}

void HandleButton::OnDrag(const PointerEventData* data) {
  if (data == nullptr || Time::timeScale() == 0.0f || !_isHandling) return;
  const glm::vec2 n = ToWheelPoint(data->position);
  const glm::vec2 o = _point;
  float turn = 0.0f;
  // Either point may sit on the wheel's centre, where no angle exists; the turn is then zero.
  const double lengths = static_cast<double>(glm::length(o)) * static_cast<double>(glm::length(n));
  if (lengths >= 1e-15) {
    // Rounding can push the cosine slightly past 1, for which acos would return NaN.
    const float cosine = std::clamp(static_cast<float>(glm::dot(o, n) / lengths), -1.0f, 1.0f);
    turn = RadiansToDegrees(std::acos(cosine));
  }
  // acos gives no direction, so the sign comes from the cross product. From (100, 0) to (0, 100)
  // it is 10000, a counter-clockwise turn of +90; the reverse gives -90.
  if (n.y * o.x - n.x * o.y < 0.0f) turn = -turn;
  // Each event measures from the previous point, so small turns add up past a half turn, which a
  // single angle between two points could not express.
  _point = n;
  _RotZ = std::clamp(_RotZ + turn, -kMaxAngle, kMaxAngle);
  ShowRotation();
}

// Not held back by a stopped clock, so a drag cannot outlive its press.
void HandleButton::OnPointerUp(const PointerEventData* /*data*/) { _isHandling = false; }

// Stops at zero instead of swinging past it: -30 with a step of 50 gives 0. The outer limit
// matters for a negative step, which moves the wheel away from centre.
void HandleButton::SetRotateToZero(float angle) {
  if (_isHandling) return;
  if (_RotZ < 0.0f) {
    _RotZ = std::max(std::min(_RotZ + angle, 0.0f), -kMaxAngle);
  } else {
    _RotZ = std::min(std::max(_RotZ - angle, 0.0f), kMaxAngle);
  }
  ShowRotation();
}

// Must run before the spring in Update, which reads the _keyHolding set here. Stopped time or a
// drag leaves it false and skips the horn inputs too.
void HandleButton::UpdateDesktopSteering() {
  _keyHolding = false;
  const float dt = Time::deltaTime();
  if (Time::timeScale() == 0.0f || _isHandling) return;

  // Arrow keys: left turns the wheel counter-clockwise (the bus turns left).
  const KeyBindings& keys = KeyBindings::Current();
  const bool left = keys.Held(DriveAction::SteerLeft) || _steerButtonLeft;
  const bool right = keys.Held(DriveAction::SteerRight) || _steerButtonRight;
  float keyTurn = 0.0f;
  if (left) keyTurn += 1.0f;
  if (right) keyTurn -= 1.0f;
  // Left and right together cancel out but still count as holding, so the wheel stays where it is.
  if (left || right) {
    _keyHolding = true;
    _RotZ = std::clamp(_RotZ + keyTurn * kKeyTurnSpeed * dt, -kMaxAngle, kMaxAngle);
  }

  // A controller's stick sets where the wheel should be; the wheel follows it quickly.
  for (int pad = 0; pad < kMaxGamepads && !_keyHolding; ++pad) {
    if (!Input::IsGamepadConnected(pad)) continue;
    const float x = Input::GetGamepadAxis(pad, GamepadAxis::LeftX);
    if (std::fabs(x) < kStickDeadZone) continue;
    _keyHolding = true;
    // Stick right is positive and a clockwise wheel negative, hence the minus. At x = 0.5 the
    // target is -270 degrees, approached by at most 18 degrees in a 0.02 s frame.
    const float target = -x * kMaxAngle;
    const float step = kStickFollowSpeed * dt;
    _RotZ = std::clamp(_RotZ + std::clamp(target - _RotZ, -step, step), -kMaxAngle, kMaxAngle);
  }
  if (_keyHolding) ShowRotation();

  bool horn = keys.Pressed(DriveAction::Horn);
  for (int pad = 0; pad < kMaxGamepads; ++pad) horn = horn || keys.PadPressed(pad, DriveAction::Horn);
  if (horn) Horn();
}

void HandleButton::Update() {
  UpdateDesktopSteering();
  // While a key or the stick holds the wheel it does not spring back.
  if (!_keyHolding) SetRotateToZero(Time::deltaTime() * _toZeroVelocity);
}

// Two separate flags, so letting go of one button does not release the other. Each stays set until
// a call with held false.
void HandleButton::HoldSteerButton(int direction, bool held) {
  if (direction > 0) _steerButtonLeft = held;
  if (direction < 0) _steerButtonRight = held;
}

void HandleButton::SetShown(bool shown) {
  if (shown == _shown) return;
  _shown = shown;
  // Ends a running drag, which would otherwise go on blocking the keys and the spring.
  if (!shown) _isHandling = false;
  for (Transform* child : transform()->children()) child->gameObject()->SetActive(shown);
}

void HandleButton::ShowRotation() {
  if (_wheelPicture == nullptr) return;
  _wheelPicture->SetLocalEulerAngles(glm::vec3(0.0f, 0.0f, _RotZ));
}

void HandleButton::Fields(FieldVisitor& visitor) { visitor.Field("toZeroVelocity", _toZeroVelocity); }

}  // namespace dm::game
