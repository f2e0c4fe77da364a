// The ghost bus of a race (and of record-debug mode), the drive recorded on every tick of
// the game clock, and the cross-data sent to and received from the opponent.
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/resources/Prefab.h"
#include "game/match/GhostObject.h"
#include "game/platform/AdaptManager.h"
#include "game/progress/FileManager.h"
#include "game/stage/GameView.h"
#include "game/vehicle/PlayerController.h"

namespace dm::game {

namespace {
constexpr const char* kGhostTemplate = "Prefabs/InGame/Player/Ghost";
}

GhostObject* GameView::ghost() const { return _ghost.get(); }

// The record is set first, then the car index, and the pose last, copied from the player's bus. A
// template without a GhostObject is destroyed again and _ghost keeps its earlier value.
void GameView::CreateGhost() {
  GameObject* playerGroup = GameObject::Find("Player");
  GameObject* ghostObject = InstantiatePrefab(kGhostTemplate, playerGroup != nullptr ? playerGroup->transform() : nullptr);
  GhostObject* ghost = ghostObject != nullptr ? ghostObject->GetComponent<GhostObject>() : nullptr;
  if (ghost == nullptr) {
    Log::Error("GameView: the ghost template has no GhostObject; the race has no ghost");
    if (ghostObject != nullptr) DestroyImmediate(ghostObject);
    return;
  }
  // Stored before the steps below, so the early return for a missing bus still leaves RecordTick
  // and RecvGhostData a ghost to work on.
  _ghost = ghost;
  RecordCar record;
  if (_isRealMulti) {
    record.carIndex = 0;  // the opponent's bus is not sent; a real opponent shows bus 0
  } else {
    record = FileManager::Instance()->ReadRecordCar(_stageNumber);
  }
  ghost->SetRecordCar(record);
  ghost->SetCar(record.carIndex);
  Transform* ghostTransform = ghost->transform();
  // The guard keeps GetChild(0) in range; only that first child is searched for a shadow.
  if (ghostTransform->childCount() > 0) {
    if (Transform* shadow = ghostTransform->GetChild(0)->Find("Shadow")) DestroyImmediate(shadow->gameObject());
  }
  GameObject* car = PlayerCar();
  if (car == nullptr) return;
  const Transform* bus = car->transform();
  ghost->GetRecordCar().SetData(bus->position(), bus->eulerAngles(), 0);
  ghostTransform->SetPosition(bus->position());
  ghostTransform->SetEulerAngles(bus->eulerAngles());
  ghostTransform->SetLocalScale(bus->localScale());
}

// Position and angles are pushed together, so both lists of _myRecord grow in step and one index
// names one tick. Without a bus neither grows, but the ghost is still animated.
void GameView::RecordTick() {
  if (GameObject* car = PlayerCar()) {
    _myRecord.listPosition.push_back(car->transform()->position());
    _myRecord.listEulerAngles.push_back(car->transform()->eulerAngles());
  }
  if (GhostObject* ghost = _ghost.get()) _ghostStatus = ghost->SetAnimation(_ghostFrame, kClockTick);
}

// Adds the current pose to the window, then sends the whole window as JSON; without a bus the
// window goes out unchanged.
void GameView::SendGhostData() {
  if (GameObject* car = PlayerCar()) {
    AppendToSendWindow(_mySendRecord, car->transform()->position(), car->transform()->eulerAngles());
  }
  SendGhostData(RecordCarToJson(_mySendRecord));
}

void GameView::SendGhostData(const std::string& str) { AdaptManager::Instance()->SendGameCrossData(str); }

// Data that arrives while there is no ghost is dropped, not kept for later.
void GameView::RecvGhostData(const std::string& str) {
  GhostObject* ghost = _ghost.get();
  if (ghost == nullptr) return;
  MergeCrossData(str, ghost->GetRecordCar());
}

}  // namespace dm::game
