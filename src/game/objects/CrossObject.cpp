#include "game/objects/CrossObject.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "game/objects/ObjectUtil.h"
#include "game/stage/GameView.h"

namespace dm::game {

void CrossObject::OnTriggerEnter(Collider& other) {
  if (_isDone || !objects::IsPlayer(other)) return;
  Transform* mission = transform()->parent();
  if (mission == nullptr) return;
  _isDone = true;
  // Out of the mission group first, so the in-game view counts one mission less now.
  objects::MoveUpOneLevel(*mission);
  if (GameView* view = objects::FindGameView()) view->RefreshMission(false, true);
  objects::PlaySfx("Sounds/SFX/Sn9");
  Destroy(mission->gameObject());
}

}  // namespace dm::game
