#include "game/vehicle/ParkingSensor.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "game/audio/AudioManager.h"
#include "game/vehicle/ControlPrefs.h"
#include "game/vehicle/ControlValues.h"
#include "game/vehicle/GearButton.h"

namespace dm::game {

float ParkingBeepInterval(float distance) {
  if (std::isnan(distance)) return kNothingBehind;
  if (distance > kSensorRange) return kNothingBehind;
  const float t = (std::max(distance, kSensorClosest) - kSensorClosest) / (kSensorRange - kSensorClosest);
  return kSensorFastestBeep + t * (kSensorSlowestBeep - kSensorFastestBeep);
}

int ParkingBarSegments(float distance) {
  if (std::isnan(distance) || distance > kSensorRange) return 0;
  const float nearness = (kSensorRange - std::max(distance, 0.0f)) / kSensorRange;  // 0 at the range, 1 touching
  return std::clamp(1 + static_cast<int>(nearness * static_cast<float>(kSensorSegments)), 1, kSensorSegments);
}

bool ParkingSensor::InReverse() {
  if (_gear.get() == nullptr) {
    if (GameObject* gear = GameObject::Find("btnGear")) _gear = gear->GetComponent<GearButton>();
  }
  const GearButton* gear = _gear.get();
  return gear != nullptr && gear->GetCursor() == GEAR_REVERSE;
}

float ParkingSensor::MeasureBehind() const {
  Transform* probes = transform()->FindDeep("Car_Collider");
  if (probes == nullptr || probes->childCount() == 0) return kNothingBehind;
  // The rear corners are the probes furthest back along the bus.
  std::vector<Transform*> corners = probes->children();
  std::sort(corners.begin(), corners.end(),
            [](Transform* a, Transform* b) { return a->localPosition().z < b->localPosition().z; });
  corners.resize(std::min<size_t>(corners.size(), 2));

  const glm::vec3 back = -transform()->forward();
  const glm::vec3 up = transform()->up();
  // The bus itself, the ghost and the trigger volumes are not obstacles.
  const std::uint32_t mask = Physics::DefaultRaycastLayers & ~Layers::GetMask({"Player", "Ghost"});
  float nearest = kNothingBehind;
  // From both corners and the middle of the rear, low (kerbs, bollards) and at waist height
  // (gate arms, other buses' bodies).
  const glm::vec3 left = corners.front()->position();
  const glm::vec3 right = corners.back()->position();
  for (const glm::vec3& base : {left, right, (left + right) * 0.5f}) {
    for (const float height : {0.0f, kSensorUpperRay}) {
      const std::vector<RaycastHit> hits =
          Physics::RaycastAll(base + up * height, back, kSensorRange, mask, QueryTriggerInteraction::Ignore);
      for (const RaycastHit& hit : hits) {
        Transform* hitObject = hit.transform();
        if (hitObject != nullptr && (hitObject == transform() || hitObject->IsChildOf(transform()))) continue;
        nearest = std::min(nearest, hit.distance);
        break;
      }
    }
  }
  return nearest;
}

void ParkingSensor::Update() {
  const bool on = Time::timeScale() > 0.0f && InReverse();
  if (!on) {
    _isOn = false;
    _distance = kNothingBehind;
    return;
  }
  if (!_isOn) _sinceBeep = kSensorSlowestBeep;  // the first beep comes as soon as something is near
  _isOn = true;
  _distance = MeasureBehind();
  _sinceBeep += Time::deltaTime();
  const float interval = ParkingBeepInterval(_distance);
  if (_sinceBeep < interval) return;
  // Keep the rhythm between frames, but never owe more than one beep.
  _sinceBeep = std::min(_sinceBeep - interval, interval * 0.5f);
  ++_beepCount;
  if (ControlPrefs::SensorSound()) AudioManager::Instance()->PlaySFX(kBeepSound, 0.0f, 0.0f, false);
}

}  // namespace dm::game
