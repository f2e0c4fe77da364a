#pragma once
// A car that drives back and forth along a straight line on a fixed timetable: wait, drive
// `_distance` forward, wait, drive back, again and again. It halts, mid-leg if need be,
// while the bus or a stop marker ("PatrolStop" layer) is in its trigger volume, and goes
// on `MetaInfo::patrolCarDelay` seconds after the last of them has left.
//
// Template: a kinematic rigid body and the trigger volume on the car's own object; its
// first child is the car model with the wheels "Wheel_Front_L" ... "Wheel_Rear_R".
#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/tween/Tween.h"

namespace dm::game {

class PatrolCarObject : public Component {
  DM_COMPONENT(PatrolCarObject)

 public:
  // Map options 0, 1, 2.
  float _moveVelo = 1.0f;
  float _waitTime = 1.0f;
  float _distance = 1.0f;
  bool _isRun = true;
  bool _isLive = true;
  float _moveTime = 0.0f;
  float _delayTime = 0.0f;
  Sequence _mySequence;

  void Start() override;
  void Update() override;
  void OnDestroy() override;
  void OnTriggerEnter(Collider& other) override;
  void OnTriggerStay(Collider& other) override;
  void OnTriggerExit(Collider& other) override;
  void Fields(FieldVisitor& visitor) override;

 private:
  static bool IsHaltingLayer(const Collider& other);
  void Halt();
};

}  // namespace dm::game
