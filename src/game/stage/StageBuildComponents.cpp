/*
 * Enters six component types in the ComponentRegistry with a single call: scene, controller,
 * ghost, camera popup and the two tutorial components. Each type is registered by its own line, so
 * a new one must be added here.
 */
#include "game/stage/StageBuildComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "game/match/GhostObject.h"
#include "game/stage/GameController.h"
#include "game/stage/GameScene.h"
#include "game/ui/screens/CameraMovePopup.h"
#include "game/ui/screens/TutorialPointerImage.h"
#include "game/ui/screens/TutorialPopup.h"

namespace dm::game {

void RegisterStageBuildComponents() {
  ComponentRegistry::Register<GameScene>();
  ComponentRegistry::Register<GameController>();
  ComponentRegistry::Register<GhostObject>();
  ComponentRegistry::Register<CameraMovePopup>();
  ComponentRegistry::Register<TutorialPopup>();
  ComponentRegistry::Register<TutorialPointerImage>();
}

}  // namespace dm::game
