/*
 * Turns pointer heights, keys and controller buttons into one of four gear positions. Every change
 * after Awake goes through MoveStep, which places the cursor, plays the sound, updates the camera
 * and shows the matching highlight. A pointer press calls it unsnapped while dragging and snapped
 * on release, and SelectGear imitates that pair for keys. _isClick marks a press in progress and
 * keeps the keys out until it ends.
 */
#include "game/vehicle/GearButton.h"

#include <algorithm>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/json/FieldVisitor.h"
#include "engine/ui/PointerEventData.h"
#include "game/audio/AudioManager.h"
#include "game/stage/GameView.h"
#include "game/stage/MetaInfo.h"
#include "game/vehicle/CameraControlButton.h"
#include "game/vehicle/VehicleLookup.h"
#include "game/vehicle/KeyBindings.h"

namespace dm::game {

void GearButton::FindParts() {
  if (Transform* cursor = transform()->Find("objCursor")) _objCursor = cursor->gameObject();
  _imgGear.clear();
  // A missing child still gets an entry, a null one, so that the index in _imgGear stays equal to
  // the gear position.
  for (int i = 0; i < 4; ++i) {
    Transform* image = transform()->Find("imgGear" + std::to_string(i));
    _imgGear.emplace_back(image != nullptr ? image->gameObject() : nullptr);
  }
}

void GearButton::Awake() {
  // The rest of the class indexes _listGear by gear and takes its front and back as the limits of
  // the slot, so the list must hold four heights in ascending order before the cursor is first
  // placed.
  if (_listGear.size() != kGearPositionCount || !std::is_sorted(_listGear.begin(), _listGear.end())) {
    Log::Warning("GearButton: listGear needs four rising heights; the defaults are used");
    _listGear = {-96, -32, 32, 96};
  }
  FindParts();
  _gameView = FindGameView(this);
  _cursorIndex = std::clamp<int>(MetaInfo::startGear, GEAR_FORWARD, GEAR_PARK);
  ShowGear();
  PlaceCursor(static_cast<float>(_listGear[static_cast<size_t>(_cursorIndex)]));
}

// Null for an index out of range and also for a position whose child was not found.
GameObject* GearButton::GearImage(int index) const {
  if (index < 0 || index >= static_cast<int>(_imgGear.size())) return nullptr;
  return _imgGear[static_cast<size_t>(index)].get();
}

// Each boundary lies midway between two neighbouring heights. With -96, -32, 32, 96 the boundaries
// are -64, 0 and 64: a height of -70 gives position 0, while -64 is not below its boundary and
// gives position 1.
int GearButton::GearForHeight(float height, const std::vector<int>& listGear) {
  for (size_t i = 0; i + 1 < listGear.size() && i < 3; ++i) {
    const int midpoint = (listGear[i] + listGear[i + 1]) / 2;
    if (height < static_cast<float>(midpoint)) return static_cast<int>(i);
  }
  return 3;
}

float GearButton::LocalHeight(const PointerEventData* data) const {
  // The canvas's world space is window pixels, so the pointer goes straight into the
  // selector's local units whatever the window's size.
  const glm::vec3 local = transform()->InverseTransformPoint(
      glm::vec3(data->position.x, data->position.y, 0.0f));
  return local.y;
}

void GearButton::PlaceCursor(float height) {
  if (GameObject* cursor = _objCursor.get()) cursor->transform()->SetLocalPosition(glm::vec3(kCursorX, height, 0.0f));
}

void GearButton::ShowGear() {
  for (size_t i = 0; i < _imgGear.size(); ++i) {
    if (GameObject* image = _imgGear[i].get()) image->SetActive(static_cast<int>(i) == _cursorIndex);
  }
}

// Needs a valid _listGear. The height is clamped to the slot first, so dragging past an end holds
// the cursor at that end.
void GearButton::MoveStep(float height, bool snap) {
  const float low = static_cast<float>(_listGear.front());
  const float high = static_cast<float>(_listGear.back());
  const float cursorHeight = std::clamp(height, low, high);
  PlaceCursor(cursorHeight);
  const int gear = GearForHeight(cursorHeight, _listGear);
  // Compared with the old index, so the sound plays once per change and not on every drag event
  // within the same position.
  if (gear != _cursorIndex) AudioManager::Instance()->PlaySFX("Sounds/SFX/Sn23", 0.0f, 0.0f, false);
  // The camera pulls back in reverse.
  if (auto* camera = FindComponentOn<CameraControlButton>("btnCameraControl")) camera->SetCameraTransform();
  // Set after the camera call, so during that call GetCursor() still gives the previous gear.
  _cursorIndex = gear;
  ShowGear();
  if (snap) PlaceCursor(static_cast<float>(_listGear[static_cast<size_t>(_cursorIndex)]));
}

void GearButton::OnPointerDown(const PointerEventData* data) {
  if (data == nullptr || Time::timeScale() == 0.0f) return;
  _isClick = true;
  MoveStep(LocalHeight(data), false);
}

void GearButton::OnDrag(const PointerEventData* data) {
  if (data == nullptr || Time::timeScale() == 0.0f || !_isClick) return;
  MoveStep(LocalHeight(data), false);
}

void GearButton::OnPointerUp(const PointerEventData* data) {
  // A release while time stands still ends the press without a snap or a refresh; clearing the
  // flag lets keys and later presses work again.
  if (data == nullptr || Time::timeScale() == 0.0f) {
    _isClick = false;
    return;
  }
  if (!_isClick) return;
  _isClick = false;
  MoveStep(LocalHeight(data), true);
  RefreshView();
}

void GearButton::RefreshView() {
  if (!_gameView) _gameView = FindGameView(this);
  if (GameView* view = _gameView.get()) view->Refresh();
}

void GearButton::SelectGear(int index) {
  if (Time::timeScale() == 0.0f || _isClick) return;
  index = std::clamp<int>(index, GEAR_FORWARD, GEAR_PARK);
  // A tap on the position: the press moves the cursor there, the release snaps it, and the
  // camera is placed once more for the new gear.
  const float height = static_cast<float>(_listGear[static_cast<size_t>(index)]);
  MoveStep(height, false);
  // The gear is already set by now, so this call makes no second sound.
  MoveStep(height, true);
  RefreshView();
}

void GearButton::Update() {
  if (Time::timeScale() == 0.0f || _isClick) return;
  const KeyBindings& keys = KeyBindings::Current();
  // Indexed by GearPosition, so the order here must follow that enumeration.
  constexpr DriveAction kDirect[kGearPositionCount] = {DriveAction::GearDrive, DriveAction::GearNeutral,
                                                       DriveAction::GearReverse, DriveAction::GearPark};
  for (int i = GEAR_FORWARD; i <= GEAR_PARK; ++i) {
    if (keys.Pressed(kDirect[i])) {
      SelectGear(i);
      return;
    }
  }
  // Direct keys have returned by now. Steps from the keyboard and all controllers are summed: up
  // and down in the same frame cancel out, and two ups move two positions, at most to park.
  int step = 0;
  if (keys.Pressed(DriveAction::GearUp)) step += 1;
  if (keys.Pressed(DriveAction::GearDown)) step -= 1;
  for (int pad = 0; pad < kMaxGamepads; ++pad) {
    if (keys.PadPressed(pad, DriveAction::GearUp)) step += 1;
    if (keys.PadPressed(pad, DriveAction::GearDown)) step -= 1;
  }
  if (step != 0) SelectGear(std::clamp<int>(_cursorIndex + step, GEAR_FORWARD, GEAR_PARK));
}

void GearButton::Fields(FieldVisitor& visitor) { visitor.Field("listGear", _listGear); }

}  // namespace dm::game
