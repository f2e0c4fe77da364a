/*
 * Empties the scene root, then opens the lobby view.
 */
#include "game/ui/screens/lobby/MainScene.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/ui/UIManager.h"
#include "game/ui/screens/lobby/MainView.h"

namespace dm::game {

void MainScene::Awake() {
  // Immediate destruction makes childCount fall on each pass, which ends the loop.
  Transform* self = transform();
  while (self->childCount() > 0) DestroyImmediate(self->GetChild(self->childCount() - 1)->gameObject());
  UIManager::Instance()->Cleanse();
  UIManager::Instance()->Show(MainView::GetViewName());
}

}  // namespace dm::game
