/*
 * Keeps a camera type and two orbit angles and turns them into the local position and rotation of
 * the camera's target object. Awake loads them from the device record and SetCamera finds the
 * scene objects; after that, drags, the stick, the type change and the tutorial all end in
 * SetCameraTransform, which also applies the angle limits. SetImmidiatly on the follower switches
 * between sticking to the target and easing after it, and SaveToDeviceRecord runs when a change is
 * finished.
 */
#include "game/vehicle/CameraControlButton.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/json/FieldVisitor.h"
#include "engine/render/Camera.h"
#include "engine/ui/PointerEventData.h"
#include "game/progress/MainManager.h"
#include "game/stage/GameView.h"
#include "game/stage/MetaInfo.h"
#include "game/vehicle/CameraTraking.h"
#include "game/vehicle/ControlValues.h"
#include "game/vehicle/GearButton.h"
#include "game/vehicle/VehicleLookup.h"
#include "game/vehicle/KeyBindings.h"

namespace dm::game {

namespace {

constexpr float kStickDeadZone = 0.2f;
// A full stick swings the camera like a drag of this many pixels per second.
constexpr float kStickPixelsPerSecond = 600.0f;

bool Finite(float v) { return std::isfinite(v); }

}  // namespace

// The cockpit type falls to the default 0, as its position comes from a table instead.
float CameraControlButton::DistanceFor(int cameraType, bool reverse) {
  switch (cameraType) {
    case 0: return reverse ? 25.0f : 20.0f;
    case 1: return reverse ? 30.0f : 25.0f;
    case 2: return reverse ? 35.0f : 30.0f;
    case kTopDownType: return reverse ? 32.0f : 28.0f;
    default: return 0.0f;
  }
}

void CameraControlButton::Awake() {
  _gameView = FindGameView(this);
  const HardWareInfo& info = MainManager::Instance()->GetHardWareInfo();
  type = info.cameraType;
  yRot = info.cameraYRot;
  xRot = info.cameraXRot;
  // The record is read from outside, so an out-of-range type is replaced before the switch and the
  // branches below use it.
  if (type < 0 || type >= kTypeCount) {
    Log::Warning("CameraControlButton: saved camera type " + std::to_string(type) + " is unknown; type 1 is used");
    type = 1;
  }
  // A NaN would pass through std::clamp unchanged, and std::fmod turns an infinity into NaN, so
  // either would spoil the target's position. The replacements are 60 and -90 degrees, the same as
  // the member defaults.
  if (!Finite(yRot)) yRot = 1.0471976f;
  if (!Finite(xRot)) xRot = -1.5707964f;
}

void CameraControlButton::OnDestroy() { SaveToDeviceRecord(); }

void CameraControlButton::SaveToDeviceRecord() {
  if (!MainManager::Exists()) return;
  HardWareInfo& info = MainManager::Instance()->GetHardWareInfo();
  // Written as soon as the player changes the camera, so that quitting in the middle of a
  // stage (when the managers may go first) keeps the choice; only a real change is written.
  if (info.cameraType == type && info.cameraYRot == yRot && info.cameraXRot == xRot) return;
  info.cameraType = type;
  info.cameraYRot = yRot;
  info.cameraXRot = xRot;
  MainManager::Instance()->WriteHardInfo();
}

void CameraControlButton::SetCamera() {
  _mainCamera = GameObject::Find("MainCameraTarget");
  _cameraTracking = FindComponentOn<CameraTraking>("MainCamera");
  _btnGear = FindComponentOn<GearButton>("btnGear");
  if (CameraTraking* follower = _cameraTracking.get()) follower->SetImmidiatly(type == kCockpitType);
  // The check also prevents endless recursion: SetCameraTransform calls back into SetCamera when
  // there is no target.
  if (_mainCamera) SetCameraTransform();
}

void CameraControlButton::SetCameraTransform() {
  if (!_mainCamera) {
    SetCamera();
    return;  // SetCamera places the target once it is found
  }
  ShowOwnBusFor(type);
  Transform* target = _mainCamera->transform();
  // Without a gear selector the bus counts as not in reverse.
  const bool reverse = _btnGear && _btnGear->GetCursor() == GEAR_REVERSE;
  distance = DistanceFor(type, reverse);

  // Forward places the target at (0, 28, 3) and reverse at (0, 32, -3), in the parent's frame.
  if (type == kTopDownType) {
    // Straight down, turned with the bus so its front points up the screen; a pitch of 90
    // degrees tips the view's forward onto the ground and its up onto the bus's forward.
    target->SetLocalPosition(glm::vec3(0.0f, distance, reverse ? -kTopDownLead : kTopDownLead));
    target->SetLocalEulerAngles(glm::vec3(90.0f, 0.0f, 0.0f));
    return;
  }
  if (type == kCockpitType) {
    int bus = MainManager::Instance()->GetUserInfo().carIndex;
    // An index outside the table falls back to the first bus, so the table needs at least one row.
    // Entry 6 of a row is the seat position, entry 7 the Euler angles.
    if (bus < 0 || bus >= static_cast<int>(MetaInfo::playerCarCameraList.size())) bus = 0;
    const auto& row = MetaInfo::playerCarCameraList[static_cast<size_t>(bus)];
    target->SetLocalPosition(row[6]);
    target->SetLocalEulerAngles(row[7]);
    return;
  }

  // The clamped angle is stored back, so dragging beyond a limit does not pile up: the first
  // movement the other way shows at once. The limit also keeps the camera from passing over the
  // top of the bus.
  yRot = std::clamp(yRot, kMinYRot, kMaxYRot);
  // Dropping whole turns leaves the placement the same and stops the angle growing without end;
  // fmod keeps the sign, so negative angles stay negative.
  xRot = std::fmod(xRot, kTwoPi);
  const float d = distance;
  // Spherical coordinates: yRot is the height angle, xRot the way round. Type 1 with the default
  // angles gives d = 25, 60 and -90 degrees, so about (0, 21.7, -12.5): above and behind the
  // parent.
  target->SetLocalPosition(glm::vec3(d * std::cos(yRot) * std::cos(xRot), d * std::sin(yRot),
                                     d * std::cos(yRot) * std::sin(xRot)));
  // Must follow the move, since the direction to the parent depends on the new position.
  if (Transform* parent = target->parent()) target->LookAt(parent->position());
}

// Runs on each placement, so leaving the cockpit puts the layer back; other bits of the mask are
// untouched.
void CameraControlButton::ShowOwnBusFor(int cameraType) const {
  const CameraTraking* follower = _cameraTracking.get();
  Camera* camera = follower != nullptr ? follower->gameObject()->GetComponent<Camera>() : nullptr;
  if (camera == nullptr) return;
  const std::uint32_t ownBus = Layers::GetMask({"Player"});
  if (cameraType == kCockpitType) {
    camera->cullingMask &= ~ownBus;
  } else {
    camera->cullingMask |= ownBus;
  }
}

void CameraControlButton::ChangeCameraStatus() {
  type = (type + 1) % kTypeCount;
  if (!_cameraTracking) _cameraTracking = FindComponentOn<CameraTraking>("MainCamera");
  if (CameraTraking* follower = _cameraTracking.get()) follower->SetImmidiatly(type == kCockpitType);
  if (!_gameView) _gameView = FindGameView(this);
  if (GameView* view = _gameView.get()) view->Refresh();
  SetCameraTransform();
  // Saved after the placement, so in the orbit views the record receives the limited angles.
  SaveToDeviceRecord();
}

// The angles are computed from the default view rather than added to the current ones, so
// repeating a call gives the same view. A targetPos.x of 100 turns xRot by -0.2, to about -1.77.
void CameraControlButton::TutorialCameraCon(const glm::vec3& targetPos) {
  type = 1;
  if (!_cameraTracking) _cameraTracking = FindComponentOn<CameraTraking>("MainCamera");
  if (CameraTraking* follower = _cameraTracking.get()) follower->SetImmidiatly(false);
  yRot = targetPos.y / -1000.0f + 1.0471976f;
  xRot = targetPos.x / -500.0f - 1.5707964f;
  SetCameraTransform();
}

// Sideways movement turns twice as fast as vertical: 100 pixels give 0.2 radians around but 0.1 in
// height.
void CameraControlButton::ApplyDrag(const glm::vec2& delta) {
  yRot += delta.y / -1000.0f;
  xRot += delta.x / -500.0f;
  SetCameraTransform();
}

void CameraControlButton::OnPointerDown(const PointerEventData* /*data*/) {}

void CameraControlButton::OnDrag(const PointerEventData* data) {
  if (data == nullptr || FixedView() || Time::timeScale() == 0.0f) return;
  // The camera sticks to the target while the finger moves.
  if (CameraTraking* follower = _cameraTracking.get()) follower->SetImmidiatly(true);
  ApplyDrag(data->delta);
}

void CameraControlButton::OnPointerUp(const PointerEventData* data) {
  if (FixedView() || Time::timeScale() == 0.0f) return;
  if (CameraTraking* follower = _cameraTracking.get()) follower->SetImmidiatly(false);
  ApplyDrag(data != nullptr ? data->delta : glm::vec2(0.0f));
  // The record is written at the end of the drag, not on each movement.
  SaveToDeviceRecord();
}

void CameraControlButton::Update() {
  if (Time::timeScale() == 0.0f) return;
  const KeyBindings& keys = KeyBindings::Current();
  bool cycle = keys.Pressed(DriveAction::Camera);
  glm::vec2 stick(0.0f);
  for (int pad = 0; pad < kMaxGamepads; ++pad) {
    if (!Input::IsGamepadConnected(pad)) continue;
    // Presses on several devices in one frame merge into a single step of the type.
    cycle = cycle || keys.PadPressed(pad, DriveAction::Camera);
    const glm::vec2 s(Input::GetGamepadAxis(pad, GamepadAxis::RightX), Input::GetGamepadAxis(pad, GamepadAxis::RightY));
    // One axis past the dead zone is enough, and then both are taken as they are: (0.5, 0.1) is
    // used whole. With several controllers, the last one past it wins.
    if (std::fabs(s.x) > kStickDeadZone || std::fabs(s.y) > kStickDeadZone) stick = s;
  }
  // Comes before the FixedView check, or the player could not leave the cockpit or top-down view.
  if (cycle) ChangeCameraStatus();

  // The right stick orbits as a drag would: held, the camera sticks to the target; let go,
  // it eases again.
  if (FixedView()) return;
  if (stick != glm::vec2(0.0f)) {
    _stickDragging = true;
    if (CameraTraking* follower = _cameraTracking.get()) follower->SetImmidiatly(true);
    // Scaling by the frame time makes the swing independent of the frame rate: a full sideways
    // stick turns 1.2 radians in a second.
    ApplyDrag(stick * kStickPixelsPerSecond * Time::deltaTime());
  } else if (_stickDragging) {
    // The flag makes the easing and the save happen once, on the first frame with the stick back
    // in the dead zone.
    _stickDragging = false;
    if (CameraTraking* follower = _cameraTracking.get()) follower->SetImmidiatly(false);
    SaveToDeviceRecord();
  }
}

void CameraControlButton::Fields(FieldVisitor& /*visitor*/) {}

}  // namespace dm::game
