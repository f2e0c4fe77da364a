/*
 * Moves a traffic car back and forth, one speed step per frame. Start loads the first wait and
 * swaps the placeholder child for a random model; after that Update feeds Step, which carries
 * speed, heading and the wait still owed from frame to frame. The sensor children count colliders
 * on the parent car, and Step reads those counts to decide when to turn back. A wait is booked
 * when the heading flips but runs down only once the car stands still, so braking time comes on
 * top of it.
 */
#include "game/objects/PatrolCar2Object.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/json/FieldVisitor.h"
#include "engine/resources/Prefab.h"
#include "game/objects/ObjectUtil.h"
#include "game/objects/WheelSpin.h"
#include "game/progress/MainManager.h"
#include "game/stage/MetaInfo.h"

namespace dm::game {
namespace {

constexpr std::string_view kFrontSensor = "Collider_Front";
constexpr std::string_view kRearSensor = "Collider_Rear";
constexpr const char* kModelFolder = "Prefabs/InGame/Object/";

bool IsSensor(std::string_view name) { return name == kFrontSensor || name == kRearSensor; }

bool InList(const std::vector<std::string>& list, std::string_view name) {
  return std::find(list.begin(), list.end(), name) != list.end();
}

// A bus model other than the player's own.
std::string OtherBusModel() {
  // Reached only after a name was found in this list, so it has at least one entry and the clamp's
  // bounds are valid.
  const auto& buses = MetaInfo::playerCarList;
  const int own = MainManager::Instance()->GetCarIndex();
  int drawn = own;
  // With a single bus model there is nothing else to draw.
  while (drawn == own && buses.size() > 1) drawn = Random::Range(0, static_cast<int>(buses.size()));
  return buses[static_cast<size_t>(std::clamp(drawn, 0, static_cast<int>(buses.size()) - 1))];
}

}  // namespace

void PatrolCar2Object::Start() {
  _delayTime = _waitTime;
  ReplaceModelPlaceholder();
}

void PatrolCar2Object::ReplaceModelPlaceholder() {
  for (Transform* child : transform()->children()) {
    const std::string& name = child->gameObject()->name();
    if (IsSensor(name)) continue;
    std::string model;
    if (InList(MetaInfo::objCarList, name)) {
      const auto& cars = MetaInfo::objCarList;
      model = cars[static_cast<size_t>(Random::Range(0, static_cast<int>(cars.size())))];
    } else if (InList(MetaInfo::playerCarList, name)) {
      model = OtherBusModel();
    } else {
      continue;  // not a model placeholder
    }
    GameObject* placeholder = child->gameObject();
    if (GameObject* instance = InstantiatePrefab(kModelFolder + model, transform())) objects::MakeTraffic(*instance);
    DestroyImmediate(placeholder);
    // Stop here: the children being looped over have just changed.
    return;
  }
}

void PatrolCar2Object::Update() { Step(Time::deltaTime()); }

void PatrolCar2Object::Step(float dt) {
  const float v0 = _veloCity;
  // A zero ramp time means full speed at once.
  // A negative speed (from a template; maps refuse one) would turn the clamp's bounds round.
  const float top = std::max(_moveVelo, 0.0f);
  // With top 2, a ramp time of 1 and dt 0.1, speed changes by 0.2 a frame and reaches full in ten
  // frames.
  const float ramp = _maxVeloDelay > 0.0f ? dt * top * _direction / _maxVeloDelay : top * _direction;
  const float v = std::clamp(v0 + ramp, -top, top);
  _veloCity = v;
  // At rest, or passing through zero, while a wait is owed: stand still and serve it.
  if ((v0 == 0.0f || v0 * v < 0.0f) && _delayTime > 0.0f) {
    // Braking from 0.1 with a step of -0.2 gives -0.1; the sign change is caught here, so the car
    // halts instead of sliding into reverse.
    _veloCity = 0.0f;
    _delayTime = std::max(_delayTime - dt, 0.0f);
  }
  if (_direction > 0.0f && _frontCount > 0 && _delayTime <= 0.0f) {
    // Only the heading flips; the speed keeps its sign and ramps down over the next frames. The
    // new wait also blocks another flip until it is served.
    _direction = -_direction;
    _delayTime = MetaInfo::patrolCarDelay;
  }
  if (_rearCount > 0 && _direction < 0.0f && _delayTime <= 0.0f) {
    _direction = -_direction;
    _delayTime = MetaInfo::patrolCarDelay;
  }
  SpinWheels();
  Transform* car = transform();
  car->SetPosition(car->position() + car->forward() * (_veloCity * dt));
}

void PatrolCar2Object::SpinWheels() {
  Transform* car = transform();
  for (Transform* child : car->children()) {
    // Qualified because the member of the same name hides the free function.
    if (!IsSensor(child->gameObject()->name())) game::SpinWheels(*car, *child);
  }
}

void PatrolCar2Object::OnHearAHorn() {
  // Not zero, so a braking car still stops before reversing; a car owing no wait is left alone.
  if (_delayTime != 0.0f) _delayTime = 0.001f;
}

// Counts rather than flags: when one of two overlapping colliders leaves, the sensor stays
// occupied.
void PatrolCar2Object::OnCustomTriggerEnter(bool isFront) { (isFront ? _frontCount : _rearCount) += 1; }

void PatrolCar2Object::OnCustomTriggerExit(bool isFront) { (isFront ? _frontCount : _rearCount) -= 1; }

void PatrolCar2Object::Fields(FieldVisitor& visitor) {
  visitor.Field("_moveVelo", _moveVelo);
  visitor.Field("_waitTime", _waitTime);
  visitor.Field("_maxVeloDelay", _maxVeloDelay);
}

PatrolCar2Object* PatrolCar2SubObject::ParentCar() const {
  const Transform* parent = transform()->parent();
  return parent != nullptr ? parent->gameObject()->GetComponent<PatrolCar2Object>() : nullptr;
}

void PatrolCar2SubObject::OnTriggerEnter(Collider& other) {
  if (PatrolCar2Object* car = ParentCar()) car->OnCustomTriggerEnter(isFront);
}

void PatrolCar2SubObject::OnTriggerExit(Collider& other) {
  if (PatrolCar2Object* car = ParentCar()) car->OnCustomTriggerExit(isFront);
}

void PatrolCar2SubObject::Fields(FieldVisitor& visitor) { visitor.Field("isFront", isFront); }

}  // namespace dm::game
