/*
 * Registers the two popups as components and ties refresh names used by the bridge to methods of
 * the result popup, so a refresh asked for by name ends in a call on the view.
 */
#include "engine/core/ComponentRegistry.h"
#include "game/platform/BridgeViews.h"
#include "game/progress/MainManager.h"
#include "game/ui/screens/ScreenComponents.h"
#include "game/ui/screens/result/GamePausePopup.h"
#include "game/ui/screens/result/GameResultPopup.h"

namespace dm::game {

void RegisterResultComponents() {
  ComponentRegistry::Register<GameResultPopup>();
  ComponentRegistry::Register<GamePausePopup>();

  // What the bridge refreshes on the result popup when platform news arrives.
  BridgeViews::Set(GameResultPopup::GetViewName(), "Refresh_Gold", [](ViewBase& view) {
    // True makes Refresh_Gold write the total as it stands; false would add the whole total to the
    // gold shown.
    if (auto* popup = dynamic_cast<GameResultPopup*>(&view)) popup->Refresh_Gold(MainManager::Instance()->GetUserGold(), true);
  });
  BridgeViews::Bind<GameResultPopup>("Refresh_RewardBtns", &GameResultPopup::Refresh_RewardBtns);
  BridgeViews::Bind<GameResultPopup>("Refresh_Multi", &GameResultPopup::Refresh_Multi);
  BridgeViews::Bind<GameResultPopup>("Refresh_GetReward", &GameResultPopup::Refresh_GetReward);
}

}  // namespace dm::game
