#pragma once
// The ghost bus of a race: a see-through bus on the layer "Ghost" that glides along a
// recorded drive, one game-clock tick (0.25 s) per step, touching nothing.
//
//   ghost->SetRecordCar(record);
//   ghost->SetCar(record.carIndex);             // -1 picks one of the first four buses
//   int status = ghost->SetAnimation(frame, 0.25f);  // 2 cleared, 3 failed, 1 moving, 0 past the end
#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Object.h"
#include "engine/tween/Tween.h"
#include "game/match/RecordCar.h"

namespace dm::game {

class GhostObject : public Component {
  DM_COMPONENT(GhostObject)

 public:
  static constexpr const char* kGhostMaterial = "Materials/Bus_Ghost";
  static constexpr const char* kGhostLayer = "Ghost";
  // Degrees a wheel turns per unit travelled.
  static constexpr float kWheelDegreesPerUnit = 114.0f;

  // SetAnimation results.
  static constexpr int kStatusPastEnd = 0;
  static constexpr int kStatusMoving = 1;
  static constexpr int kStatusCleared = 2;
  static constexpr int kStatusFailed = 3;

  void SetRecordCar(const RecordCar& recordCar) { _recordCar = recordCar; }
  RecordCar& GetRecordCar() { return _recordCar; }
  const RecordCar& GetRecordCar() const { return _recordCar; }

  // Builds the ghost's look from bus model `carIndex` (-1: a random one of 0..3).
  void SetCar(int carIndex);
  // Moves to `frame` of the record over `animationTime` seconds; see the status values.
  int SetAnimation(int frame, float animationTime);

  int carIndex() const { return _carIndex; }
  GameObject* carObject() const { return _carObject.get(); }

  void OnDestroy() override;

 private:
  void KillMotion();

  int _carIndex = -1;
  RecordCar _recordCar;
  Sequence _seqPos;
  Sequence _seqRot;
  Sequence _seqTire;
  Ref<GameObject> _carObject;
};

}  // namespace dm::game
