#pragma once
// A car with a front and a rear sensor: it speeds up along its forward axis, and when the
// sensor ahead meets anything it slows to a stop, stands `MetaInfo::patrolCarDelay`
// seconds and drives the other way. It waits `_waitTime` before its first start. The bus's
// horn nearby cuts a wait short.
//
// Template: a kinematic rigid body on the car's own object; children "Collider_Front" and
// "Collider_Rear" (trigger volumes with a PatrolCar2SubObject) and one model placeholder
// named after a traffic car (MetaInfo::objCarList) or a bus (MetaInfo::playerCarList),
// replaced when the car is created by a random model of that kind.
#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"

namespace dm::game {

class PatrolCar2Object : public Component {
  DM_COMPONENT(PatrolCar2Object)

 public:
  // Map options 0, 1, 2.
  float _moveVelo = 1.0f;
  float _waitTime = 1.0f;
  float _maxVeloDelay = 1.0f;
  int _frontCount = 0;
  int _rearCount = 0;
  float _veloCity = 0.0f;
  float _direction = 1.0f;
  float _delayTime = 0.0f;

  // The bus sounded its horn within MetaInfo::carHornDistance.
  void OnHearAHorn();
  // A sensor reports a collider entering or leaving it.
  void OnCustomTriggerEnter(bool isFront);
  void OnCustomTriggerExit(bool isFront);

  void Start() override;
  void Update() override;
  void Fields(FieldVisitor& visitor) override;

  // One frame of the drive law (Update calls it with the frame time).
  void Step(float dt);

 private:
  void ReplaceModelPlaceholder();
  void SpinWheels();
};

// One sensor of a PatrolCar2Object: counts what is in its trigger volume on its parent car.
class PatrolCar2SubObject : public Component {
  DM_COMPONENT(PatrolCar2SubObject)

 public:
  bool isFront = true;

  void OnTriggerEnter(Collider& other) override;
  void OnTriggerExit(Collider& other) override;
  void Fields(FieldVisitor& visitor) override;

 private:
  PatrolCar2Object* ParentCar() const;
};

}  // namespace dm::game
