/*
 * Adds the stage scene, its controller, the in-game view and the parking sensor bar to the
 * ComponentRegistry, each by its own type.
 */
#include "game/stage/StageComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "game/stage/GameController.h"
#include "game/stage/GameScene.h"
#include "game/stage/GameView.h"
#include "game/stage/ParkingSensorBar.h"

namespace dm::game {

void RegisterStageComponents() {
  ComponentRegistry::Register<GameScene>();
  ComponentRegistry::Register<GameController>();
  ComponentRegistry::Register<GameView>();
  ComponentRegistry::Register<ParkingSensorBar>();
}

}  // namespace dm::game
