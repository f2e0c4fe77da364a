#include "game/stage/StageComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "game/stage/GameController.h"
#include "game/stage/GameScene.h"
#include "game/stage/GameView.h"

namespace dm::game {

void RegisterStageComponents() {
  ComponentRegistry::Register<GameScene>();
  ComponentRegistry::Register<GameController>();
  ComponentRegistry::Register<GameView>();
}

}  // namespace dm::game
