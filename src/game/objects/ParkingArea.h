#pragma once
// A parking slot. It counts the bus's four body probes (the children of its "Car_Collider")
// inside its trigger volume; with all four in, and facing the slot's way when the slot has
// a direction, the bus is parked and the lines turn from yellow to green and beat between
// dim and bright twice a second (a change of brightness that reads without colour vision,
// in step with the in-game view's parked cue). Parked with the
// gear in position 3, an ordinary slot is done (chime, it leaves the mission group and is
// removed); a turntable slot instead turns slowly with the bus on it and is never done.
//
// Template children: the first is the direction mark; children with an ArrowObject are
// arrows of a chain and keep their colours; the other children with a mesh renderer are
// the painted lines, one named "light_quad"; a child without a renderer may group line
// pieces one level further down.
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Object.h"

namespace dm {
class Material;
}

namespace dm::game {

class GearButton;

class ParkingArea : public Component {
  DM_COMPONENT(ParkingArea)

 public:
  static constexpr int kProbeCount = 4;
  static constexpr float kTurnDegreesPerSecond = 10.0f;
  // One dim-bright-dim beat of the parked lines, in real seconds.
  static constexpr float kPulsePeriod = 0.5f;

  // How bright the parked lines are `seconds` after parking: 0 dim .. 1 bright, starting
  // bright so the moment of parking stands out at once.
  static float PulseLevel(float seconds);

  // Whether the bus is parked in this slot now.
  bool targetInCollider() const;
  // Lines green while parked, yellow otherwise (a turntable keeps its colours).
  void SetMeterialColor();

  void Start() override;
  void Update() override;
  void OnDisable() override;
  void OnTriggerEnter(Collider& other) override;
  void OnTriggerExit(Collider& other) override;
  void Fields(FieldVisitor& visitor) override;

  bool _isDirection = true;
  bool _isRotate = true;
  std::shared_ptr<Material> _normalMaterial;
  std::shared_ptr<Material> _endMaterial;
  std::shared_ptr<Material> _normalBottomMaterial;
  std::shared_ptr<Material> _endBottomMaterial;
  int triggerEnterCount = 0;
  Ref<GameObject> targetobject;
  Ref<GearButton> gearButton;

 private:
  void FindTargets();
  void ProbeChanged(const Collider& other, int delta);
  void Turn(float degrees);
  void Complete();
  // Lights the parked lines for the current beat.
  void Pulse();

  bool _started = false;
  bool _pulsing = false;
  float _pulseSeconds = 0.0f;
};

}  // namespace dm::game
