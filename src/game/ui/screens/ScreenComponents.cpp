/*
 * Registers the loading, camera preview and tutorial components itself, then calls the four group
 * functions, so a single call to RegisterScreenComponents covers them all. A new group needs its
 * own call at the end of that list.
 */
#include "game/ui/screens/ScreenComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "game/ui/screens/CameraMovePopup.h"
#include "game/ui/screens/LoadingPopup.h"
#include "game/ui/screens/TutorialPointerImage.h"
#include "game/ui/screens/TutorialPopup.h"

namespace dm::game {

void RegisterScreenComponents() {
  // The popups around play: loading, the camera preview and the tutorial.
  ComponentRegistry::Register<LoadingPopup>();
  ComponentRegistry::Register<CameraMovePopup>();
  ComponentRegistry::Register<TutorialPopup>();
  ComponentRegistry::Register<TutorialPointerImage>();
  RegisterLobbyComponents();
  RegisterResultComponents();
  RegisterPopupComponents();
  RegisterShopComponents();
}

}  // namespace dm::game
