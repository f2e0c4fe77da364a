/*
 * Makes the lobby and intro components known to the registry and connects two lobby methods to
 * platform events. The bindings go by string, so renaming a method leaves its event name as it
 * was.
 */
#include "engine/core/ComponentRegistry.h"
#include "game/platform/BridgeViews.h"
#include "game/ui/screens/ScreenComponents.h"
#include "game/ui/screens/lobby/IntroScene.h"
#include "game/ui/screens/lobby/IntroView.h"
#include "game/ui/screens/lobby/MainScene.h"
#include "game/ui/screens/lobby/MainView.h"
#include "game/ui/screens/lobby/ScrollItem.h"
#include "game/ui/screens/lobby/ScrollList.h"

namespace dm::game {

void RegisterLobbyComponents() {
  ComponentRegistry::Register<MainView>();
  ComponentRegistry::Register<MainScene>();
  ComponentRegistry::Register<ScrollList>();
  ComponentRegistry::Register<ScrollItem>();
  ComponentRegistry::Register<IntroView>();
  ComponentRegistry::Register<IntroScene>();
  // Platform news (a video watched, a reward code, a saved game) refreshes the lobby.
  BridgeViews::Bind<MainView>("Refresh", &MainView::Refresh);
  BridgeViews::Bind<MainView>("Refresh_ItemList", &MainView::Refresh_ItemList);
}

}  // namespace dm::game
