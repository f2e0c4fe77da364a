#pragma once
// The bus's parking sensor. While the gear is in reverse it casts rays backward from the
// rear of the bus (its rear body probes of "Car_Collider" and the point between them, at the
// probes' height and higher up) against the solid colliders of the stage, and beeps faster the nearer the rear comes to an obstacle:
// ParkingBeepInterval gives the pause between beeps for a distance. The in-game distance bar
// (ParkingSensorBar) shows the same distance in segments and in metres.
//
// The beep follows the sound-effects switch and the sensor's own switch in the pause popup.
#include <limits>

#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Object.h"

namespace dm::game {

class GearButton;

// How far behind the bus the sensor sees, in metres.
inline constexpr float kSensorRange = 3.0f;
// Nearer than this the beeps come as fast as they can.
inline constexpr float kSensorClosest = 0.3f;
inline constexpr float kSensorFastestBeep = 0.1f;   // seconds between beeps at kSensorClosest
inline constexpr float kSensorSlowestBeep = 0.9f;   // and at kSensorRange
inline constexpr int kSensorSegments = 5;
// How far above the rear probes the upper rays run, in metres.
inline constexpr float kSensorUpperRay = 1.4f;
inline constexpr float kNothingBehind = std::numeric_limits<float>::infinity();

// Seconds between beeps with an obstacle `distance` metres behind; infinity (no beep)
// beyond the range. The pause shrinks evenly as the obstacle nears.
float ParkingBeepInterval(float distance);
// Segments of the distance bar lit for `distance`: 0 beyond the range, all of them at the
// closest distance, one more for each fifth of the range nearer.
int ParkingBarSegments(float distance);

class ParkingSensor : public Component {
  DM_COMPONENT(ParkingSensor)

 public:
  static constexpr const char* kBeepSound = "Sounds/SFX/ParkingSensor";

  // The sensor is on: the bus is in reverse while the game runs.
  bool isOn() const { return _isOn; }
  // Metres from the rear to the nearest obstacle behind (kNothingBehind when none is seen).
  float distance() const { return _distance; }
  int beepCount() const { return _beepCount; }

  void Update() override;

  // The nearest solid collider behind the bus's rear corners, in metres.
  float MeasureBehind() const;

 private:
  bool InReverse();

  Ref<GearButton> _gear;
  bool _isOn = false;
  float _distance = kNothingBehind;
  float _sinceBeep = 0.0f;
  int _beepCount = 0;
};

}  // namespace dm::game
