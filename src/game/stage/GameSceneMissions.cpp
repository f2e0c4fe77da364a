// The mission group after placing: runs of direction arrows become nested chains hanging
// under the mission they lead to, and the challenge map keeps one mission.
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "game/stage/GameScene.h"
#include "game/stage/StageMap.h"

namespace dm::game {

namespace {
constexpr const char* kArrowTemplate = "ArrowMObject";
}

void ChainArrows(Transform* missionGroup) {
  if (missionGroup == nullptr) return;
  Transform* head = nullptr;
  Transform* previous = nullptr;
  int index = 0;
  while (index < missionGroup->childCount()) {
    Transform* child = missionGroup->GetChild(index);
    const bool isArrow = ParseEntryName(child->gameObject()->name()).templateName == kArrowTemplate;
    if (isArrow && head == nullptr) {
      child->gameObject()->SetActive(true);
      head = child;
      previous = child;
      ++index;
    } else if (isArrow) {
      // The next child moves up into this index.
      child->SetParent(previous);  // keeps its place in the world
      child->gameObject()->SetActive(false);
      previous = child;
    } else if (head != nullptr) {
      head->SetParent(child);
      head = nullptr;
      previous = nullptr;
    } else {
      ++index;
    }
  }
}

void KeepOneMission(Transform* missionGroup) {
  if (missionGroup == nullptr) return;
  while (missionGroup->childCount() > 1) {
    const int pick = Random::Range(0, missionGroup->childCount());
    DestroyImmediate(missionGroup->GetChild(pick)->gameObject());
  }
}

bool HasPlayableMission(const Transform* missionGroup) {
  if (missionGroup == nullptr) return false;
  for (const Transform* child : missionGroup->children()) {
    if (ParseEntryName(child->gameObject()->name()).templateName != kArrowTemplate) return true;
  }
  return false;
}

}  // namespace dm::game
