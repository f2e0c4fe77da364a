/*
 * Shows the reading of the bus's parking sensor, refreshed in every LateUpdate. Awake finds the
 * widgets and hides the bar; LateUpdate finds the sensor, then sets the visibility, the segment
 * colours and the label from it. Show switches the background object and not the component's own
 * one.
 */
#include "game/stage/ParkingSensorBar.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/vehicle/ParkingSensor.h"

namespace dm::game {

namespace {

// From a calm green far away to red right behind the bumper.
constexpr Color kSegmentColors[kSensorSegments] = {
    {0.36f, 0.84f, 0.42f, 1.0f}, {0.62f, 0.86f, 0.30f, 1.0f}, {1.0f, 0.82f, 0.22f, 1.0f},
    {1.0f, 0.55f, 0.18f, 1.0f},  {0.95f, 0.26f, 0.22f, 1.0f},
};

std::string Metres(float distance) {
  // The sensor's distance is not finite when there is no reading to print.
  if (!std::isfinite(distance)) return "-";
  char text[16];
  std::snprintf(text, sizeof text, "%.1f m", static_cast<double>(distance));
  return text;
}

}  // namespace

void ParkingSensorBar::Awake() {
  if (Transform* bg = transform()->Find("imgSensorBg")) _imgSensorBg = bg->gameObject();
  for (int i = 0; i < kSensorSegments; ++i) {
    Transform* segment = transform()->FindDeep("seg" + std::to_string(i));
    _segments[i] = segment != nullptr ? segment->gameObject()->GetComponent<Image>() : nullptr;
  }
  if (Transform* label = transform()->FindDeep("lblDistance")) _lblDistance = label->gameObject()->GetComponent<Text>();
  Show(false);
}

void ParkingSensorBar::Show(bool shown) {
  if (GameObject* bg = _imgSensorBg.get()) {
    if (bg->activeSelf() != shown) bg->SetActive(shown);
  }
}

void ParkingSensorBar::LateUpdate() {
  // Searched for again whenever the reference is null, so a bus that appears after Awake is still
  // picked up.
  if (_sensor.get() == nullptr) {
    GameObject* bus = GameObject::Find("PlayerCar");
    if (bus != nullptr) _sensor = bus->GetComponent<ParkingSensor>();
  }
  const ParkingSensor* sensor = _sensor.get();
  const bool on = sensor != nullptr && sensor->isOn();
  Show(on);
  if (!on) {
    // -1 marks the bar as off, apart from a count of lit segments.
    _lit = -1;
    return;
  }
  _lit = ParkingBarSegments(sensor->distance());
  for (int i = 0; i < kSensorSegments; ++i) {
    Image* segment = _segments[i].get();
    if (segment == nullptr) continue;
    Color color = kSegmentColors[i];
    // With _lit at 2, segments 0 and 1 stay solid and 2 to 4 turn faint.
    if (i >= _lit) color.a = kUnlitAlpha;
    segment->color = color;
  }
  if (Text* label = _lblDistance.get()) label->text = Metres(sensor->distance());
}

}  // namespace dm::game
