/*
 * Enters the ghost bus and the two match popups in the component registry, with one Register call
 * per type.
 */
#include "game/match/MatchComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "game/match/GhostObject.h"
#include "game/match/MultiMatchPopup.h"
#include "game/match/MultiStartPopup.h"

namespace dm::game {

void RegisterMatchComponents() {
  ComponentRegistry::Register<GhostObject>();
  ComponentRegistry::Register<MultiMatchPopup>();
  ComponentRegistry::Register<MultiStartPopup>();
}

}  // namespace dm::game
