/*
 * Hands the in-game view, the language label and the loading, match and start popups to the
 * ComponentRegistry in one call; RegisterStageComponents registers GameView as well.
 */
#include "game/stage/PlayComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "game/match/MultiMatchPopup.h"
#include "game/match/MultiStartPopup.h"
#include "game/stage/GameView.h"
#include "game/ui/LanguageLabel.h"
#include "game/ui/screens/LoadingPopup.h"

namespace dm::game {

void RegisterPlayComponents() {
  ComponentRegistry::Register<GameView>();
  ComponentRegistry::Register<LoadingPopup>();
  ComponentRegistry::Register<LanguageLabel>();
  ComponentRegistry::Register<MultiMatchPopup>();
  ComponentRegistry::Register<MultiStartPopup>();
}

}  // namespace dm::game
