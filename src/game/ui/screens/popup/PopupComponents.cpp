/*
 * Makes the popup components known to the ComponentRegistry and links the play-services panel to
 * the platform bridge.
 */
#include "engine/core/ComponentRegistry.h"
#include "game/platform/BridgeViews.h"
#include "game/ui/screens/ScreenComponents.h"
#include "game/ui/screens/popup/EveryDayPopup.h"
#include "game/ui/screens/popup/ExitGamePopup.h"
#include "game/ui/screens/popup/GameCenterPopup.h"
#include "game/ui/screens/popup/GameOptionPopup.h"
#include "game/ui/screens/popup/MessagePopup.h"
#include "game/ui/screens/popup/RewardPopup.h"

namespace dm::game {

// Must run before a popup is created through the registry. A new popup class needs its own line
// here. The bridge binding pairs the text "Refresh" with the member function, so the bridge can
// reach it by name.
void RegisterPopupComponents() {
  ComponentRegistry::Register<GameOptionPopup>();
  ComponentRegistry::Register<GameCenterPopup>();
  ComponentRegistry::Register<MessagePopup>();
  ComponentRegistry::Register<RewardPopup>();
  ComponentRegistry::Register<ExitGamePopup>();
  ComponentRegistry::Register<EveryDayPopup>();
  // The bridge refreshes the play-services panel when a sign-in or sign-out arrives.
  BridgeViews::Bind<GameCenterPopup>("Refresh", &GameCenterPopup::Refresh);
}

}  // namespace dm::game
